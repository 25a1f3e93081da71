/*
 * Runs the language dialog: it lists the language files the catalogue found, shows who translated
 * the selected one, and restarts the program when a different language is confirmed. The
 * constructor lays out fixed-size controls at absolute positions, then FormCreate fills in the
 * translated texts, inserts one sorted item per file, preselects the active language and remembers
 * that first choice. Changing the selection rereads the translators from that language's file. OK
 * either closes the dialog or, after a confirmed question, stores the file, writes the restart
 * script, starts it and quits. An event filter closes the dialog on Escape and opens the
 * translation page when the link label is clicked.
 */
#include "localisation/TranslateForm.h"

#include "localisation/LanguageImages.h"
#include "localisation/RestartScript.h"
#include "localisation/TranslatedMessageDlg.h"
#include "platform/AtomicFile.h"
#include "platform/Fonts.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <stdexcept>

namespace tessaro {

namespace {

// Flags are 16 pixels square; each open-list row is 18 pixels tall.
constexpr int kImageSize = 16;
constexpr int kItemHeight = 18;

// A language file's name up to its first ".lang.txt"; empty when it has none in that case.
QString languageNameOf(const QString& fileName) {
    const qsizetype ending = fileName.indexOf(QStringLiteral(".lang.txt"));
    return ending < 0 ? QString() : fileName.left(ending);
}

// The list's order: letter case decides only between names that are otherwise equal, so the
// order does not depend on the locale.
bool listsBefore(const QString& a, const QString& b) {
    const int folded = a.compare(b, Qt::CaseInsensitive);
    // "apple" goes before "Banana" on the folded compare; "English" and "english" fold equal, and
    // 'E' (0x45) before 'e' (0x65) puts "English" first.
    return folded != 0 ? folded < 0 : a.compare(b, Qt::CaseSensitive) < 0;
}

// Hands the drawing of the list's rows to the window's handler, at the fixed row height.
class LanguageItemDelegate final : public QStyledItemDelegate {
public:
    // The delegate's parent is the combo box, a child of the form, so it is deleted with the form
    // it refers to.
    LanguageItemDelegate(const TTranslateForm& form, QObject* parent)
        : QStyledItemDelegate(parent), form_(form) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        form_.ComboBox1DrawItem(*painter, index.row(), option.rect, option.state);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Only the height is fixed; the width comes from the base delegate.
        return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
    }

private:
    const TTranslateForm& form_;
};

} // namespace

// Empty pieces are kept, so "Ann , Bo," gives "Ann", "Bo" and an empty line, and an empty string
// gives one empty line.
QStringList translatorLines(const QString& names) {
    QStringList lines;
    for (const QString& piece : names.split(u','))
        lines << piece.trimmed();
    return lines;
}

TTranslateForm::TTranslateForm(LanguageWindowServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
    // Without a parent, QDialog centres the window on the screen when it is first shown.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(622, 227);

    Label1 = new QLabel(this);
    Label1->setFont(platform::tahoma(16));
    Label1->setGeometry(16, 6, 227, 24);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(false);
    ComboBox1->setFont(platform::tahoma(13));
    ComboBox1->setGeometry(251, 6, 355, 24);
    ComboBox1->setIconSize(QSize(kImageSize, kImageSize));
    ComboBox1->setItemDelegate(new LanguageItemDelegate(*this, ComboBox1));
    // The rows are short names; a horizontal scroll bar would only take a row's room.
    ComboBox1->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // English is always an item, with or without a file; FormCreate inserts the files around it in
    // sorted order.
    ComboBox1->addItem(languageIcon(flagImageName(QStringLiteral("English"))),
                       QStringLiteral("English"));
    ComboBox1->setCurrentIndex(0);

    Label2 = new QLabel(this);
    Label2->setFont(platform::tahoma(16));
    Label2->setGeometry(16, 33, 227, 24);

    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setReadOnly(true);
    // Read-only yet selectable, so the Copy and Select All items have text to act on.
    RichEdit1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setFont(platform::tahoma(16));
    QPalette face = RichEdit1->palette();
    // The base takes the button colour, so the field reads as part of the window rather than as an
    // input.
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    RichEdit1->setPalette(face);
    RichEdit1->setGeometry(251, 33, 355, 151);
    // Placeholder until FormCreate calls ComboBox1Change.
    RichEdit1->setPlainText(QStringLiteral("Quelima"));

    PopupMenu1 = new QMenu(RichEdit1);
    // Both items start without text; FormCreate gives them their translated text.
    Copy1 = PopupMenu1->addAction(languageIcon(QStringLiteral("copy")), QString());
    SelectAll1 = PopupMenu1->addAction(QString());
    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the requested point is in viewport coordinates, hence the viewport's
    // mapping to the screen.
    connect(RichEdit1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu1->popup(RichEdit1->viewport()->mapToGlobal(at));
    });

    // A one-pixel strip at y 187 filled with the Mid colour, just above the bottom bar, which runs
    // from 188 to 227, the window's full height.
    Panel2 = new QWidget(this);
    Panel2->setGeometry(0, 187, 622, 1);
    Panel2->setAutoFillBackground(true);
    QPalette line = Panel2->palette();
    line.setColor(QPalette::Window, line.color(QPalette::Mid));
    Panel2->setPalette(line);

    Panel1 = new QWidget(this);
    Panel1->setGeometry(0, 188, 622, 39);

    Label3 = new QLabel(Panel1);
    QFont linkFont = platform::tahoma(16);
    linkFont.setUnderline(true);
    Label3->setFont(linkFont);
    QPalette link = Label3->palette();
    link.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
    Label3->setPalette(link);
    Label3->setCursor(Qt::PointingHandCursor);
    Label3->setToolTip(translationPage());

    Button1 = new QPushButton(Panel1);
    Button1->setFont(platform::tahoma(16));
    Button1->setIcon(languageIcon(QStringLiteral("tick_button")));
    Button1->setIconSize(QSize(kImageSize, kImageSize));
    // The button ends at x 606, the same right edge as the list (251 + 355).
    Button1->setGeometry(434, 3, 172, 33);

    setTabOrder(ComboBox1, RichEdit1);
    setTabOrder(RichEdit1, Button1);
    ComboBox1->setFocus();

    // Runs after every control exists, since it sets their texts, and before the link is sized to
    // its translated text.
    FormCreate();

    // The link is as wide as its text, so only the text takes the click.
    Label3->adjustSize();
    // Centred in the 39-pixel bar: a label 19 pixels tall sits at y 10.
    Label3->move(16, (Panel1->height() - Label3->height()) / 2);

    // Connected after FormCreate, so filling and preselecting the list fire no handler; FormCreate
    // calls ComboBox1Change once itself.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TTranslateForm::ComboBox1Change);
    connect(Button1, &QPushButton::clicked, this, &TTranslateForm::Button1Click);
    connect(Copy1, &QAction::triggered, this, &TTranslateForm::Copy1Click);
    connect(SelectAll1, &QAction::triggered, this, &TTranslateForm::SelectAll1Click);
    for (QObject* watched : {static_cast<QObject*>(Button1), static_cast<QObject*>(ComboBox1),
                             static_cast<QObject*>(RichEdit1), static_cast<QObject*>(Label3)})
        watched->installEventFilter(this);
}

TTranslateForm::~TTranslateForm() = default;

void TTranslateForm::FormCreate() {
    const TranslationCatalogue& catalogue = services_.catalogue;
    setWindowTitle(translated(u"Language"));
    Label1->setText(translated(u"User Interface Language:"));
    Label2->setText(translated(u"Translated by:"));
    Button1->setText(translated(u"OK"));
    Label3->setText(translated(u"Contribute to Translation"));
    Copy1->setText(translated(u"Copy"));
    SelectAll1->setText(translated(u"Select All"));

    // Every file found at start-up becomes an item, named by the part before ".lang.txt".
    for (const QString& file : catalogue.availableFiles())
        addLanguage(languageNameOf(file));
    if (catalogue.isActive()) {
        for (int i = 0; i < ComboBox1->count(); ++i) {
            // The active language is matched exactly against item texts; with no active catalogue,
            // or no match, the earlier selection stands.
            if (ComboBox1->itemText(i) == catalogue.activeLanguageName()) {
                ComboBox1->setCurrentIndex(i);
                break;
            }
        }
    }
    ComboBox1Change();
    // Button1Click compares the selection with this text to decide whether anything changed.
    initialLanguage_ = ComboBox1->currentText();
}

void TTranslateForm::addLanguage(const QString& name) {
    int position = 0;
    // Walks past every item that does not sort after the new name, so equal names go after
    // existing ones: adding "French" to "English", "Polish" stops at "Polish" and inserts at 1.
    while (position < ComboBox1->count() && !listsBefore(name, ComboBox1->itemText(position)))
        ++position;
    // The icon is for the closed box's face; the open list draws its rows itself.
    ComboBox1->insertItem(position, languageIcon(flagImageName(name)), name);
}

void TTranslateForm::ComboBox1Change() {
    // The item text doubles as the file name, since addLanguage stores the bare name as the text.
    const QString item = ComboBox1->currentText();
    QString names;
    if (item == u"English") {
        names = QStringLiteral("Quelima");
    } else {
        const std::optional<QStringList> lines = readLanguageLines(
            services_.catalogue.languagesFolder() + u'/' + item + QStringLiteral(".lang.txt"));
        // An unreadable file leaves the names empty, which shows as one empty line.
        if (lines)
            names =
                TranslationCatalogue::TranslateFrom(QStringLiteral("INFO:Translated By"), *lines);
    }
    RichEdit1->setPlainText(translatorLines(names).join(u'\n'));
}

void TTranslateForm::ComboBox1DrawItem(QPainter& painter, int index, const QRect& rect,
                                       QStyle::State state) const {
    const QString text = ComboBox1->itemText(index);
    // The flag is drawn at the painter's pixel ratio so it stays sharp; the text begins 16 pixels
    // to its right.
    painter.drawImage(rect.topLeft(),
                      drawLanguageImage(flagImageName(text), painter.device()->devicePixelRatio()));
    // The text in the list's colours, the selection's on the selected row, and only the text:
    // the rest of the row stays as the list painted it.
    const QPalette& colours = ComboBox1->view()->palette();
    const bool selected = state.testFlag(QStyle::State_Selected);
    const QRect area(rect.left() + kImageSize, rect.top(), rect.width() - kImageSize,
                     rect.height());
    constexpr int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    painter.save();
    painter.setFont(ComboBox1->font());
    // The background is filled only under the text's bounding box, clipped to the text area.
    const QRect textRect = painter.boundingRect(area, flags, text);
    if (!text.isEmpty())
        painter.fillRect(textRect.intersected(area),
                         colours.color(selected ? QPalette::Highlight : QPalette::Base));
    painter.setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter.drawText(area, flags, text);
    painter.restore();
}

void TTranslateForm::Button1Click() {
    const QString chosen = ComboBox1->currentText();
    // An unchanged choice just closes the dialog, with no restart.
    if (chosen == initialLanguage_) {
        accept();
        return;
    }
    const QMessageBox::StandardButton answer =
        TranslatedMessageDlg(this, translated(u"Restart Application?"), QMessageBox::Question,
                             QMessageBox::Yes | QMessageBox::No, translated(u"Confirmation"),
                             {translated(u"Yes"), translated(u"No")});
    // Any answer but Yes leaves the dialog open with the new selection.
    if (answer != QMessageBox::Yes)
        return;

    // Stored before the script is written, so a write failure below still leaves the new language
    // for the next start.
    services_.setLanguageFile(chosen + QStringLiteral(".lang.txt"));
    const QString script = restartScriptPath(services_.dataFolder);
    if (!platform::writeFileWhole(script, restartScriptText(services_.executablePath))) {
        throw std::runtime_error(QStringLiteral("Could not write the restart script \"%1\".")
                                     .arg(QDir::toNativeSeparators(script))
                                     .toStdString());
    }
    // Whether or not the script starts, this copy ends: the choice is stored, and the next
    // start, however it comes, shows the new language.
    services_.startDetached(QStringLiteral("/bin/sh"), {script}, services_.dataFolder);
    // The script's one-second sleep gives this copy time to end before the new one starts.
    services_.quit();
}

// The host, with its port if it has one, goes between the scheme and the fixed path.
QString TTranslateForm::translationPage() const {
    return QStringLiteral("https://") + services_.webHost + QStringLiteral("/translation/");
}

void TTranslateForm::Label3Click() {
    services_.openUrl(QUrl(translationPage()));
}

void TTranslateForm::Copy1Click() {
    RichEdit1->copy();
}

void TTranslateForm::SelectAll1Click() {
    RichEdit1->selectAll();
}

// Escape rejects the dialog and consumes the key; any other key returns false and reaches the
// control.
bool TTranslateForm::closesOnEscape(const QKeyEvent& key) {
    if (key.key() != Qt::Key_Escape)
        return false;
    reject();
    return true;
}

// This handler and the two after it only close on Escape.
bool TTranslateForm::Button1KeyDown(const QKeyEvent& key) {
    return closesOnEscape(key);
}

bool TTranslateForm::ComboBox1KeyDown(const QKeyEvent& key) {
    return closesOnEscape(key);
}

bool TTranslateForm::RichEdit1KeyDown(const QKeyEvent& key) {
    return closesOnEscape(key);
}

bool TTranslateForm::eventFilter(QObject* watched, QEvent* event) {
    // For the three controls the handler's answer ends the filtering of key presses; keys they do
    // not take go on to the control.
    if (event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (watched == Button1)
            return Button1KeyDown(key);
        if (watched == ComboBox1)
            return ComboBox1KeyDown(key);
        if (watched == RichEdit1)
            return RichEdit1KeyDown(key);
    }
    if (watched == Label3 && event->type() == QEvent::MouseButtonRelease) {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        // The release must be inside the label, so pressing on it and releasing elsewhere opens
        // nothing.
        if (mouse.button() == Qt::LeftButton &&
            Label3->rect().contains(mouse.position().toPoint())) {
            Label3Click();
            return true;
        }
    }
    // Every other event goes through the dialog's own filtering.
    return QDialog::eventFilter(watched, event);
}

} // namespace tessaro
