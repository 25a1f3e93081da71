#pragma once

#include "platform/TileBlitter.h"
#include "ui/CommandWindows.h"
#include "windows/ChangedCellsOnly.h"
#include "windows/MatrixRain.h"
#include "windows/WindowDrag.h"

#include <functional>
#include <memory>
#include <QDialog>
#include <QRegion>
#include <QTimer>

class QAction;
class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;

namespace tessaro {

class PopupGuard;

// Where the about box takes its chance, its menu timing and its way onto the screen from;
// tests pass their own.
struct AboutBoxDrivers {
    RainState* rain = nullptr;    // the process's rain when absent
    RainRandom* random = nullptr; // the process's generator when absent
    PopupGuard* popups = nullptr; // the process's guard when absent
    // Draws the rain straight onto the native window; the desktop's when absent. Where it
    // gives none, the rain is painted through the toolkit.
    std::function<std::unique_ptr<platform::TileBlitter>(quintptr window)> blitters = {};
};

// The about box: product and version, the maker's logo and links, the licence text, a rain of
// green letters around the information panel and a picture hidden beneath it. The caller owns
// the box and shows it modally; closing only ends the modal loop.
class AboutBox final : public QDialog {
    Q_OBJECT

public:
    explicit AboutBox(AboutBoxServices services, QWidget* parent = nullptr,
                      AboutBoxDrivers drivers = {});
    ~AboutBox() override;

    // Draws the logo and the hidden picture for the screen's current pixel density.
    void drawPictures();

    // The handlers, called by the timers, buttons, menu and labels.
    void tickRain();
    void slideInfoPanel();
    void revealHiddenPicture();
    void coverHiddenPicture();
    void closeBox();
    void openInfoMenu();
    void openSite();
    void openAcknowledgements();
    void openUninstallHelp();
    void openLicense();
    void showMenuBelowButton(QPushButton* button, QMenu* menu);

    QWidget* hiddenPicturePanel = nullptr;
    QLabel* hiddenPicture = nullptr;
    QWidget* infoPanel = nullptr;
    QLabel* logo = nullptr;
    QFrame* iconFrame = nullptr;
    QLabel* appIcon = nullptr;
    QLabel* productCaption = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* infoButton = nullptr;
    QLabel* siteLink = nullptr;
    QMenu* infoMenu = nullptr;
    QAction* acknowledgementsAction = nullptr;
    QAction* uninstallAction = nullptr;
    QAction* licenseAction = nullptr;
    QTimer rainTimer;
    QTimer slideTimer;

    const MatrixRain& rain() const { return *rain_; }
    // Whether the rain's last tick went straight onto the window rather than through a repaint.
    bool drawsRainDirectly() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The site link's box, tall enough for its whole line.
    void fitSiteLink();
    class RainImage;

    void setUp();
    void restartRainOnResize();
    // Tells the rain what the panels hide now.
    void followCover();
    // Picks where this tick's cells go: straight onto the window, through a repaint, or (while
    // the window cannot be seen) nowhere but the image, which the next expose shows whole.
    void chooseRainOutput();
    void dropBlitter();
    void adaptToPixelDensity();
    void beginDrag(QMouseEvent* event);
    void continueDrag(QMouseEvent* event);
    void endDrag(QMouseEvent* event);
    void handleOkButtonKey(QKeyEvent* event);
    void handleInfoButtonKey(QKeyEvent* event);
    void createControls();
    QUrl siteAddress(const QString& scheme, const QString& path) const;

    AboutBoxServices services_;
    PopupGuard& popups_;
    std::unique_ptr<RainImage> rainImage_;
    std::unique_ptr<ChangedCellsOnly> changedCells_;
    std::unique_ptr<MatrixRain> rain_;
    std::function<std::unique_ptr<platform::TileBlitter>(quintptr)> openBlitter_;
    std::unique_ptr<platform::TileBlitter> blitter_;
    // Opening it asks the display server; a window it cannot draw on is not asked again.
    bool blitterTried_ = false;
    // What the blitter may draw on: the client area less the panels, in device pixels.
    QRegion blitterClip_;
    WindowDrag drag_;
};

} // namespace tessaro
