#pragma once

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tessaro::testing {

// The loopback stand-in for the maker's server (form_server.py), run for one test and stopped
// with it. Every connection it takes is written to a log that the test reads back.
class LoopbackServer {
public:
    enum class Mode { reply, big, silent, trickle };

    // tlsFolder: where makeTestAuthority() put the certificates; empty for plain HTTP.
    LoopbackServer(Mode mode, const QString& reply = {}, const QString& tlsFolder = {}) {
        QStringList arguments{scriptPath(), QStringLiteral("serve"), logPath(), modeName(mode)};
        arguments << reply;
        if (!tlsFolder.isEmpty())
            arguments << QStringLiteral("--tls") << tlsFolder;
        process_.start(QStringLiteral("/usr/bin/python3"), arguments);
        if (process_.waitForReadyRead(10000))
            port_ = QString::fromUtf8(process_.readLine()).trimmed().toInt();
    }
    ~LoopbackServer() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    // host:port as the posting code takes it.
    QString host() const { return QStringLiteral("127.0.0.1:") + QString::number(port_); }

    // One object per connection, in the order the server logged them.
    QList<QJsonObject> connections() const {
        QList<QJsonObject> result;
        QFile log(logPath());
        if (!log.open(QIODevice::ReadOnly))
            return result;
        while (!log.atEnd())
            result << QJsonDocument::fromJson(log.readLine()).object();
        return result;
    }

    // Makes a certificate authority and a certificate for 127.0.0.1 in the folder.
    static bool makeTestAuthority(const QString& folder) {
        QProcess openssl;
        openssl.start(QStringLiteral("/usr/bin/python3"),
                      {scriptPath(), QStringLiteral("make-ca"), folder});
        return openssl.waitForFinished(60000) && openssl.exitStatus() == QProcess::NormalExit &&
               openssl.exitCode() == 0;
    }

private:
    static QString scriptPath() { return QStringLiteral(TESSARO_FORM_SERVER); }
    QString logPath() const { return dir_.filePath(QStringLiteral("connections.log")); }
    static QString modeName(Mode mode) {
        switch (mode) {
        case Mode::reply:
            return QStringLiteral("reply");
        case Mode::big:
            return QStringLiteral("big");
        case Mode::silent:
            return QStringLiteral("silent");
        case Mode::trickle:
            return QStringLiteral("trickle");
        }
        return {};
    }

    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
};

} // namespace tessaro::testing
