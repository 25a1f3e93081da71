#pragma once

#include "core/HistoryRowText.h"
#include "core/HistoryStore.h"

#include <functional>
#include <memory>
#include <QObject>
#include <QProcess>

namespace tessaro {

// The history written by the helper program: each batch of rows goes to a short-lived process
// that writes it to the file and ends, so SQLite is never mapped into the program for the few
// writes of a day. Rows stay here until a write of them has worked; a problem is reported when
// writing stops working, not again at every failed write. Reading and clearing, which only the
// statistics need, open the file in this process when first asked.
class HelperHistoryStore final : public QObject, public HistoryStore {
    Q_OBJECT
public:
    struct Options {
        QString helperProgram;
        QString fileName;
        std::function<void(const QString& problem)> reportProblem;
        // The file opened in this process, for reading and clearing.
        std::function<std::unique_ptr<HistoryStore>()> openReader;
    };

    // How many rows are kept while none can be written; beyond, the oldest go.
    static constexpr qsizetype kMostWaitingRows = 100'000;

    explicit HelperHistoryStore(Options options, QObject* parent = nullptr);
    ~HelperHistoryStore() override;

    void addWorkPeriod(const WorkPeriod& period) override { add(period); }
    void addBreak(const BreakRecord& record) override { add(record); }
    void addPause(const PauseRecord& pause) override { add(pause); }
    std::optional<HistoryRows> rowsBetween(const QDateTime& from, const QDateTime& to) override;
    // Done by the helper when its turn comes; true when it is on its way.
    bool removeEndedBefore(const QDateTime& before) override;
    bool removeAll() override;
    void finishWriting(std::chrono::milliseconds limit) override;

    qsizetype waitingRows() const { return waiting_.size() + writing_.size(); }
    bool isWriting() const { return process_.state() != QProcess::NotRunning; }

private:
    void add(HistoryRow row);
    void startNextJob();
    void jobEnded(bool wroteAll);
    void report(const QString& problem);
    HistoryStore* reader();

    Options options_;
    QProcess process_;
    QList<HistoryRow> waiting_;
    // The rows the running job writes.
    QList<HistoryRow> writing_;
    std::optional<QDateTime> removeBefore_;
    bool removing_ = false;
    bool failing_ = false;
    std::unique_ptr<HistoryStore> reader_;
};

} // namespace tessaro
