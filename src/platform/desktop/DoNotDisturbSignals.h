#pragma once

#include "platform/HoldSignal.h"

#include <QObject>
#include <QString>

namespace tessaro::platform {

// Do-Not-Disturb as each desktop keeps it, read on the session bus or through the desktop's own
// settings tool, never started for us: a desktop that does not run the service says nothing.

// KDE Plasma's notification server holds notifications back while its Inhibited property
// (org.freedesktop.Notifications on /org/freedesktop/Notifications) is true: Do Not Disturb
// switched on, or asked for by a program (a presentation, a full-screen video).
class PlasmaNotificationInhibition final : public QObject, public HoldSignal {
    Q_OBJECT
public:
    using QObject::QObject;
    bool canRead() const override;
    void read(std::function<void(std::vector<HoldReason>)> done) override;
};

// Xfce's notification daemon keeps its switch in xfconf: channel xfce4-notifyd, property
// /do-not-disturb, read from xfconfd (org.xfce.Xfconf GetProperty). A property never set is off.
class XfceDoNotDisturb final : public QObject, public HoldSignal {
    Q_OBJECT
public:
    using QObject::QObject;
    bool canRead() const override;
    void read(std::function<void(std::vector<HoldReason>)> done) override;
};

// GNOME's Do Not Disturb is show-banners off in org.gnome.desktop.notifications. It is read
// by running gsettings, which reads whatever back-end the session uses (dconf's database file,
// which dconf's service offers no call to read, or another) with the system's defaults and
// locks, so the program neither links GLib nor reads dconf's file format itself; the process
// lives a few milliseconds, only while a break waits.
class GnomeShowBanners final : public QObject, public HoldSignal {
    Q_OBJECT
public:
    explicit GnomeShowBanners(QString gsettings = QStringLiteral("gsettings"),
                              QObject* parent = nullptr);
    bool canRead() const override;
    void read(std::function<void(std::vector<HoldReason>)> done) override;

private:
    QString gsettings_;
};

// Whether "false" (show-banners off, so Do Not Disturb on) is what gsettings printed.
bool bannersHidden(const QByteArray& gsettingsOutput);

} // namespace tessaro::platform
