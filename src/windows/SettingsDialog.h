#pragma once

#include "ui/CommandWindows.h"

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
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace tessaro {

class BreaksSettingsPage;

// The desktop's file and colour choosers; tests answer in their place.
struct SettingsChoosers {
    // The chosen file's full path, or nothing when the user cancelled.
    std::function<std::optional<QString>(QWidget* parent, const QString& filter,
                                         const QString& startPath)>
        chooseSoundFile;
    std::function<std::optional<QColor>(QWidget* parent, const QColor& initial)> chooseColour;
};
SettingsChoosers desktopChoosers();

// A minutes field: typing may leave it empty or out of range for a moment (every digit and a
// sign are taken, so 1000 and -5 can be typed); when it is interpreted (Enter, leaving it)
// such text becomes the nearest allowed number, and text that is no number the smallest.
class MinutesSpinBox final : public QSpinBox {
public:
    explicit MinutesSpinBox(QWidget* parent = nullptr);
    // The number the field stands for right now, whether or not it was interpreted yet.
    int minutes() const;

protected:
    QValidator::State validate(QString& input, int& position) const override;
    int valueFromText(const QString& text) const override;
    void fixup(QString& input) const override;
};

// A colour swatch with a hand cursor; a click, or Space or Enter while it has the keyboard, lets
// the user choose another colour.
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
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QColor colour_;
};

// The settings dialog: every setting in one window, on two pages, General and Breaks; Save
// writes and applies them at once, Reset to Defaults starts the program afresh with a new
// settings file. Modeless; each "Settings..." command makes a new one, which frees itself when
// it closes.
class SettingsDialog final : public QDialog {
    Q_OBJECT

public:
    explicit SettingsDialog(SettingsDialogServices services,
                            SettingsChoosers choosers = desktopChoosers());
    ~SettingsDialog() override;

    // The handlers.
    void save();
    void cancel();
    void browseForSound();
    void resetToDefaults();
    void showNoSoundWhenBlank();
    // A swatch's click: the colour chooser opens on its colour.
    void chooseColour(ColourSwatch& swatch);
    void chooseNoSound();
    void previewSound();
    void warnIfWorkShorterThanIdle();
    void checkSoundExists();

    QTabBar* pageTabs = nullptr;
    QStackedWidget* pages = nullptr;
    QWidget* generalPage = nullptr;
    BreaksSettingsPage* breaksPage = nullptr;
    QLabel* workTimeCaption = nullptr; // Work Time:
    QLabel* workMinutesUnit = nullptr;
    QLabel* idleTimeCaption = nullptr;
    QLabel* idleMinutesUnit = nullptr;
    QLabel* idleTimeExplanation = nullptr;
    QLabel* soundCaption = nullptr;
    QLabel* alertTextCaption = nullptr;
    QLabel* showIdleTimeCaption = nullptr;
    QLabel* screenSnapCaption = nullptr;
    QLabel* trayNotificationsCaption = nullptr;
    QLabel* litColourCaption = nullptr;
    QLabel* unlitColourCaption = nullptr;
    MinutesSpinBox* workMinutesField = nullptr;
    MinutesSpinBox* idleMinutesField = nullptr;
    QCheckBox* showIdleTimeBox = nullptr;
    QCheckBox* screenSnapBox = nullptr;
    QCheckBox* trayNotificationsBox = nullptr;
    QToolButton* playButton = nullptr;
    QLineEdit* soundField = nullptr;
    QToolButton* noSoundButton = nullptr;
    QPushButton* browseButton = nullptr;
    QLineEdit* alertTextField = nullptr;
    ColourSwatch* litColourSwatch = nullptr;
    ColourSwatch* unlitColourSwatch = nullptr;
    QWidget* buttonBar = nullptr;
    QWidget* buttonBarRule = nullptr; // the line above the button bar
    QPushButton* saveButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* resetButton = nullptr;
    QTimer soundCheckTimer;
    // The filter the file chooser offers.
    QString soundFileFilter;

public Q_SLOTS:
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void loadCaptionsAndSettings();
    void finish();
    void fitCaptions();
    void nameControls();
    void giveDialogMnemonics();
    // Whether the Breaks page holds what can be saved; if not, says what is wrong, shows the
    // page and puts the keyboard where the mistake is.
    bool breakSettingsMayBeSaved();
    void setFieldBase(QWidget* field, const QColor& colour);
    QString translate(const QString& english) const { return services_.translate(english); }

    SettingsDialogServices services_;
    SettingsChoosers choosers_;
    QColor normalIdleBackground_;
    QColor normalEditBackground_;
    bool closed_ = false;
};

} // namespace tessaro
