#include "app/TrayMenu.h"

#include "ui/TrayImages.h"

#include <gtest/gtest.h>
#include <QImage>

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

} // namespace
} // namespace tessaro
