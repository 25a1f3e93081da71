#pragma once

#include "app/CommandWindows.h"
#include "windows/MatrixRain.h"
#include "windows/WindowDrag.h"

#include <memory>
#include <QDialog>
#include <QTimer>

class QAction;
class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;

namespace tessaro {

class PopupGuard;

// Where the about box takes its chance and its menu timing from; tests pass their own.
struct AboutBoxDrivers {
    RainState* rain = nullptr;    // the process's rain when absent
    RainRandom* random = nullptr; // the process's generator when absent
    PopupGuard* popups = nullptr; // the process's guard when absent
};

// The about box: product and version, the maker's logo and links, the licence text, a rain of
// green letters around the information panel and a picture hidden beneath it. The caller owns
// the box and shows it modally; closing only ends the modal loop.
class TAboutBox final : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(AboutBoxServices services, QWidget* parent = nullptr,
                       AboutBoxDrivers drivers = {});
    ~TAboutBox() override;

    // Draws the logo and the hidden picture for the screen's current pixel density.
    void HighDPIImageYukle();

    // The handlers, called by the timers, buttons, menu and labels.
    void tmTimerTimer();
    void TimerEggTimer();
    void Image1DblClick();
    void ImageEggDblClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void Label5Click();
    void Credits1Click();
    void Howtouninstall1Click();
    void LicensePrivacyPolicy1Click();
    void ShowMenuBelowButton(QPushButton* button, QMenu* menu);

    QWidget* PanelEgg = nullptr;
    QLabel* ImageEgg = nullptr;
    QWidget* Panel1 = nullptr;
    QLabel* Image2 = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QLabel* Label5 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Credits1 = nullptr;
    QAction* Howtouninstall1 = nullptr;
    QAction* LicensePrivacyPolicy1 = nullptr;
    QTimer tmTimer;
    QTimer TimerEgg;

    const MatrixRain& rain() const { return *rain_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    class RainImage;

    void FormCreate();
    void FormResize();
    void FormAfterMonitorDpiChanged();
    void FormMouseDown(QMouseEvent* event);
    void FormMouseMove(QMouseEvent* event);
    void FormMouseUp(QMouseEvent* event);
    void BitBtn1KeyDown(QKeyEvent* event);
    void BitBtn2KeyDown(QKeyEvent* event);
    void createControls();
    QUrl siteAddress(const QString& scheme, const QString& path) const;

    AboutBoxServices services_;
    PopupGuard& popups_;
    std::unique_ptr<RainImage> outCanvas;
    std::unique_ptr<MatrixRain> rain_;
    WindowDrag drag_;
};

} // namespace tessaro
