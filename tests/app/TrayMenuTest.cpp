#include "app/TrayMenu.h"

#include "ui/TrayImages.h"

#include <gtest/gtest.h>
#include <optional>
#include <QImage>
#include <utility>

namespace tessaro {
namespace {

QImage picture(const QIcon& icon) {
    return icon.pixmap(22).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The icon is made when first shown; what was set on the tray before that is what it shows.
TEST(TrayMenu, TheIconMadeAtShowCarriesWhatWasSetBefore) {
    TrayMenu tray;
    EXPECT_EQ(tray.icon(), nullptr);
    tray.setHint(QStringLiteral("Tessaro\rNext Rest: 20:00"));
    tray.showCountingEnabled(false);
    tray.showMessage(QStringLiteral("Still Here"), QStringLiteral("nobody to tell yet"));

    tray.show();
    QSystemTrayIcon* icon = tray.icon();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(icon->toolTip(), QStringLiteral("Tessaro\nNext Rest: 20:00"));
    EXPECT_EQ(icon->contextMenu(), &tray.menu);
    EXPECT_EQ(picture(icon->icon()), picture(trayIcon(TrayImage::bellDisabled)));

    // Shown again after a hide, it is the same icon, and later changes reach it.
    icon->hide();
    tray.show();
    EXPECT_EQ(tray.icon(), icon);
    EXPECT_TRUE(icon->isVisible());
    tray.showCountingEnabled(true);
    tray.setHint(QStringLiteral("Tessaro"));
    EXPECT_EQ(picture(icon->icon()), picture(trayIcon(TrayImage::bell)));
    EXPECT_EQ(icon->toolTip(), QStringLiteral("Tessaro"));

    // Only the left click (the trigger) reaches the controller.
    int clicks = 0;
    QObject::connect(&tray, &TrayMenu::clicked, [&clicks] { ++clicks; });
    Q_EMIT icon->activated(QSystemTrayIcon::Context);
    Q_EMIT icon->activated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(clicks, 1);
}

class ScriptedMenuRequests final : public platform::TrayMenuRequests {
public:
    std::optional<QPoint> next;
    std::optional<QPoint> takeMenuRequest() override { return std::exchange(next, std::nullopt); }
};

// A panel that draws no menu asks for it at a point: the request comes in beside Qt's activation,
// which names no point.
TEST(TrayMenu, OpensTheMenuWhereAPanelAsksForItAndOnlyThen) {
    ScriptedMenuRequests requests;
    TrayMenu tray(&requests);
    tray.show();
    QSystemTrayIcon* icon = tray.icon();
    ASSERT_NE(icon, nullptr);
    int clicks = 0;
    QObject::connect(&tray, &TrayMenu::clicked, [&clicks] { ++clicks; });

    struct Case {
        const char* name;
        QSystemTrayIcon::ActivationReason reason;
        std::optional<QPoint> request;
        bool opens;
    };
    const Case cases[] = {
        {"right button, at a point", QSystemTrayIcon::Context, QPoint(120, 80), true},
        {"middle button, at a point", QSystemTrayIcon::MiddleClick, QPoint(60, 40), true},
        // An XEmbed tray: Qt opens the menu itself, at the pointer.
        {"right button, no point", QSystemTrayIcon::Context, std::nullopt, false},
        {"left button, at a point", QSystemTrayIcon::Trigger, QPoint(640, 300), false},
    };
    for (const Case& activation : cases) {
        SCOPED_TRACE(activation.name);
        requests.next = activation.request;
        Q_EMIT icon->activated(activation.reason);
        EXPECT_EQ(tray.menu.isVisible(), activation.opens);
        if (activation.opens) {
            EXPECT_EQ(tray.menu.pos(), *activation.request);
        }
        EXPECT_FALSE(requests.next.has_value()) << "the request was left for a later click";
        tray.menu.hide();
    }
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace tessaro
