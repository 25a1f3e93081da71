#include "platform/BoundedCommand.h"

#include <memory>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

namespace tessaro::platform {

namespace {

// One run: the process, its bound and the answer, which goes out once.
class BoundedRun final : public QObject {
public:
    BoundedRun(QObject* owner, std::function<void(std::optional<QByteArray>)> done,
               qsizetype largestOutput)
        : QObject(owner), done_(std::move(done)), largestOutput_(largestOutput) {}

    ~BoundedRun() override {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(1000);
        }
    }

    void start(const QString& program, const QStringList& arguments,
               std::chrono::milliseconds bound) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        process_.setProcessEnvironment(environment);
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.setStandardInputFile(QProcess::nullDevice());
        connect(&process_, &QProcess::readyReadStandardOutput, this, [this] {
            output_ += process_.readAllStandardOutput();
            if (output_.size() > largestOutput_)
                giveUp();
        });
        connect(&process_, &QProcess::finished, this,
                [this](int exitCode, QProcess::ExitStatus status) {
                    output_ += process_.readAllStandardOutput();
                    if (status == QProcess::NormalExit && exitCode == 0 &&
                        output_.size() <= largestOutput_)
                        answer(std::move(output_));
                    else
                        answer(std::nullopt);
                });
        connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            // A crash or a kill is answered by finished; a program that never started is not.
            if (error == QProcess::FailedToStart)
                answer(std::nullopt);
        });
        QTimer::singleShot(bound, this, [this] { giveUp(); });
        process_.start(program, arguments);
    }

private:
    void giveUp() {
        answer(std::nullopt);
        process_.kill();
    }

    // Later, from the event loop: the process may be reporting from inside start().
    void answer(std::optional<QByteArray> output) {
        if (answered_)
            return;
        answered_ = true;
        QTimer::singleShot(0, this, [this, output = std::move(output)]() mutable {
            done_(std::move(output));
            deleteLater();
        });
    }

    QProcess process_;
    std::function<void(std::optional<QByteArray>)> done_;
    qsizetype largestOutput_;
    QByteArray output_;
    bool answered_ = false;
};

} // namespace

void runBoundedCommand(QObject* owner, const QString& program, const QStringList& arguments,
                       std::chrono::milliseconds bound,
                       std::function<void(std::optional<QByteArray>)> done,
                       qsizetype largestOutput) {
    auto* run = new BoundedRun(owner, std::move(done), largestOutput);
    run->start(program, arguments, bound);
}

} // namespace tessaro::platform
