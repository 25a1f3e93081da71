/*
 * Maps the session's environment onto where Do-Not-Disturb and full-screen state can be read. The
 * desktop list is scanned name by name, and the first name it knows decides. The window-system
 * flags pick an X source, a sway source or none.
 */
#include "platform/desktop/HoldSignalChoice.h"

#include <QStringList>

namespace tessaro::platform {

DoNotDisturbSwitch chooseDoNotDisturbSwitch(QStringView currentDesktop) {
    // Desktops built on one of the three above that keep notifications their own way.
    static const QStringList kOwnSwitch = {
        QStringLiteral("Budgie"), QStringLiteral("X-Cinnamon"), QStringLiteral("Cinnamon"),
        QStringLiteral("MATE"),   QStringLiteral("Pantheon"),   QStringLiteral("Unity"),
        QStringLiteral("COSMIC"), QStringLiteral("LXQt"),       QStringLiteral("Deepin")};
    // Splitting on ':' and skipping empty parts turns "ubuntu:GNOME" into ubuntu, which matches
    // nothing and is passed over, and then GNOME, which returns gnome. An empty or unset variable
    // yields no names and falls through to none.
    for (const QStringView name : currentDesktop.split(u':', Qt::SkipEmptyParts)) {
        if (name.compare(u"KDE", Qt::CaseInsensitive) == 0)
            return DoNotDisturbSwitch::plasma;
        if (name.compare(u"GNOME", Qt::CaseInsensitive) == 0)
            return DoNotDisturbSwitch::gnome;
        if (name.compare(u"XFCE", Qt::CaseInsensitive) == 0)
            return DoNotDisturbSwitch::xfce;
        if (kOwnSwitch.contains(name, Qt::CaseInsensitive))
            return DoNotDisturbSwitch::none;
    }
    return DoNotDisturbSwitch::none;
}

FullScreenSource chooseFullScreenSource(const WindowSystemFacts& facts) {
    // Under Wayland, DISPLAY is never looked at. With WAYLAND_DISPLAY and DISPLAY set but no
    // SWAYSOCK, the answer is none, not x11.
    if (facts.waylandSession)
        return facts.swaySocket ? FullScreenSource::sway : FullScreenSource::none;
    return facts.x11Display ? FullScreenSource::x11 : FullScreenSource::none;
}

} // namespace tessaro::platform
