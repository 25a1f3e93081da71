#pragma once

#include "app/CommandWindows.h"

#include <functional>
#include <optional>
#include <QColor>
#include <QDialog>
#include <QSpinBox>
#include <QTimer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tessaro {

// The desktop's file and colour choosers; tests answer in their place.
struct SettingsChoosers {
    // The chosen file's full path, or nothing when the user cancelled.
    std::function<std::optional<QString>(QWidget* parent, const QString& filter,
                                         const QString& startPath)>
        chooseSoundFile;
    std::function<std::optional<QColor>(QWidget* parent, const QColor& initial)> chooseColour;
};
SettingsChoosers desktopChoosers();

// A minutes field: typing may leave it empty or out of range for a moment; when it is
// interpreted (Enter, leaving it) such text becomes the nearest allowed number, and text that
// is no number becomes the smallest.
class MinutesSpinEdit final : public QSpinBox {
public:
    explicit MinutesSpinEdit(QWidget* parent = nullptr);
    // The number the field stands for right now, whether or not it was interpreted yet.
    int minutes() const;

protected:
    void fixup(QString& input) const override;
};

// A colour swatch with a hand cursor; a click lets the user choose another colour.
class ColourSwatch final : public QWidget {
    Q_OBJECT
public:
    explicit ColourSwatch(QWidget* parent = nullptr);
    QColor colour() const { return colour_; }
    void setColour(const QColor& colour);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor colour_;
};

// The settings dialog: every setting in one window; Save writes and applies them at once,
// Reset to Defaults starts the program afresh with a new settings file. Modeless; each
// "Settings..." command makes a new one, which frees itself when it closes.
class TForm3 final : public QDialog {
    Q_OBJECT

public:
    explicit TForm3(SettingsDialogServices services, SettingsChoosers choosers = desktopChoosers());
    ~TForm3() override;

    // The handlers.
    void BitBtn1Click(); // Save
    void BitBtn2Click(); // Cancel
    void BitBtn3Click(); // Browse...
    void BitBtn4Click(); // Reset to Defaults
    void Edit1Change();
    void Panel3Click();
    void Panel4Click();
    void SpeedButton1Click(); // No Sound
    void SpeedButton6Click(); // Play
    void SpinEdit1Change();
    void TimerSoundExistsTimer();

    QLabel* Label1 = nullptr;  // Work Time:
    QLabel* Label2 = nullptr;  // minutes
    QLabel* Label3 = nullptr;  // Idle Time:
    QLabel* Label4 = nullptr;  // minutes
    QLabel* Label5 = nullptr;  // what the idle time means
    QLabel* Label6 = nullptr;  // Sound:
    QLabel* Label7 = nullptr;  // Alert Text:
    QLabel* Label8 = nullptr;  // Show Idle Time:
    QLabel* Label9 = nullptr;  // ScreenSnap:
    QLabel* Label10 = nullptr; // Tray Notifications:
    QLabel* Label11 = nullptr; // LED Color (ON):
    QLabel* Label12 = nullptr; // LED Color (OFF):
    MinutesSpinEdit* SpinEdit1 = nullptr;
    MinutesSpinEdit* SpinEdit2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;      // show idle time
    QCheckBox* CheckBox2 = nullptr;      // screen snap
    QCheckBox* CheckBox3 = nullptr;      // tray notifications
    QToolButton* SpeedButton6 = nullptr; // Play
    QLineEdit* Edit1 = nullptr;          // sound file
    QToolButton* SpeedButton1 = nullptr; // No Sound
    QPushButton* BitBtn3 = nullptr;      // Browse...
    QLineEdit* Edit2 = nullptr;          // alert text
    ColourSwatch* Panel3 = nullptr;      // lit segments
    ColourSwatch* Panel4 = nullptr;      // unlit segments
    QWidget* Panel1 = nullptr;           // bottom bar
    QWidget* Panel2 = nullptr;           // line above it
    QPushButton* BitBtn1 = nullptr;      // Save
    QPushButton* BitBtn2 = nullptr;      // Cancel
    QPushButton* BitBtn4 = nullptr;      // Reset to Defaults
    QTimer TimerSoundExists;
    // The filter the file chooser offers.
    QString OpenDialog1Filter;

public Q_SLOTS:
    void done(int result) override;

private:
    void buildControls();
    void FormCreate();
    void FormClose();
    void fitCaptions();
    void setFieldBase(QWidget* field, const QColor& colour);
    QString Translate(const QString& english) const { return services_.translate(english); }

    SettingsDialogServices services_;
    SettingsChoosers choosers_;
    QColor normalIdleBackground_;
    QColor normalEditBackground_;
    bool closed_ = false;
};

} // namespace tessaro
