#include "localisation/LanguageWindow.h"

#include "controls/Mnemonics.h"
#include "localisation/LanguageImages.h"
#include "localisation/RestartScript.h"
#include "localisation/TranslatedQuestion.h"
#include "platform/AtomicFile.h"
#include "platform/desktop/Fonts.h"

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
#include <utility>

namespace tessaro {

namespace {

constexpr int kImageSize = 16;
constexpr int kItemHeight = 18;

// A language file's name up to its first ".lang.txt"; empty when it has none in that case.
QString languageNameOf(const QString& fileName) {
    const qsizetype ending = fileName.indexOf(QStringLiteral(".lang.txt"));
    return ending < 0 ? QString() : fileName.left(ending);
}

// The language file name (without ".lang.txt") that a list row stands for.
constexpr int kFileNameRole = Qt::UserRole;

// The list's order: letter case decides only between names that are otherwise equal, so the
// order does not depend on the locale.
bool listsBefore(const QString& a, const QString& b) {
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a.compare(b, Qt::CaseSensitive) < 0;
}

// Hands the drawing of the list's rows to the window's handler, at the fixed row height.
class LanguageItemDelegate final : public QStyledItemDelegate {
public:
    LanguageItemDelegate(const LanguageWindow& window, QObject* parent)
        : QStyledItemDelegate(parent), window_(window) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        window_.drawLanguageRow(*painter, index.row(), option.rect, option.state);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
    }

private:
    const LanguageWindow& window_;
};

// File names keep to ASCII, so that every file system, archive and settings file takes them;
// a variant whose own spelling is not ASCII gets it back on screen.
constexpr std::pair<QStringView, QStringView> kVariantSpellings[] = {
    {u"Bokmal", u"Bokm\u00e5l"},
};

} // namespace

QStringList translatorLines(const QString& names) {
    QStringList lines;
    for (const QString& piece : names.split(u','))
        lines << piece.trimmed();
    return lines;
}

QString readableLanguageName(const QString& fileName) {
    qsizetype variantStart = -1;
    for (qsizetype i = 1; i < fileName.size(); ++i) {
        if (fileName[i].isUpper() && fileName[i - 1].isLower()) {
            variantStart = i;
            break;
        }
    }
    if (variantStart < 0)
        return fileName;
    QString variant;
    for (qsizetype i = variantStart; i < fileName.size(); ++i) {
        if (i > variantStart && fileName[i].isUpper() && fileName[i - 1].isLower())
            variant += u' ';
        variant += fileName[i];
    }
    for (const auto& [fileSpelling, spelling] : kVariantSpellings) {
        if (variant == fileSpelling)
            variant = spelling.toString();
    }
    return fileName.left(variantStart) + QStringLiteral(" (") + variant + u')';
}

LanguageWindow::LanguageWindow(LanguageWindowServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
    // Without a parent, QDialog centres the window on the screen when it is first shown.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(622, 227);

    languageCaption = new QLabel(this);
    languageCaption->setFont(platform::tahoma(16));
    languageCaption->setGeometry(16, 6, 227, 24);

    languageList = new QComboBox(this);
    languageList->setEditable(false);
    languageList->setFont(platform::tahoma(13));
    languageList->setGeometry(251, 6, 355, 24);
    languageList->setIconSize(QSize(kImageSize, kImageSize));
    languageList->setItemDelegate(new LanguageItemDelegate(*this, languageList));
    // The rows are short names; a horizontal scroll bar would only take a row's room.
    languageList->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    languageList->addItem(languageIcon(flagImageName(QStringLiteral("English"))),
                          QStringLiteral("English"), QStringLiteral("English"));
    languageList->setCurrentIndex(0);

    translatorsCaption = new QLabel(this);
    translatorsCaption->setFont(platform::tahoma(16));
    translatorsCaption->setGeometry(16, 33, 227, 24);

    translatorsField = new QPlainTextEdit(this);
    translatorsField->setReadOnly(true);
    translatorsField->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                              Qt::TextSelectableByKeyboard);
    translatorsField->setLineWrapMode(QPlainTextEdit::NoWrap);
    translatorsField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    translatorsField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    translatorsField->setFont(platform::tahoma(16));
    QPalette face = translatorsField->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    translatorsField->setPalette(face);
    translatorsField->setGeometry(251, 33, 355, 151);
    translatorsField->setPlainText(QStringLiteral("Quelima"));

    translatorsMenu = new QMenu(translatorsField);
    copyItem = translatorsMenu->addAction(languageIcon(QStringLiteral("copy")), QString());
    selectAllItem = translatorsMenu->addAction(QString());
    translatorsField->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(translatorsField, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        translatorsMenu->popup(translatorsField->viewport()->mapToGlobal(at));
    });

    dividerLine = new QWidget(this);
    dividerLine->setGeometry(0, 187, 622, 1);
    dividerLine->setAutoFillBackground(true);
    QPalette line = dividerLine->palette();
    line.setColor(QPalette::Window, line.color(QPalette::Mid));
    dividerLine->setPalette(line);

    buttonBar = new QWidget(this);
    buttonBar->setGeometry(0, 188, 622, 39);

    contributeLink = new QLabel(buttonBar);
    QFont linkFont = platform::tahoma(16);
    linkFont.setUnderline(true);
    contributeLink->setFont(linkFont);
    QPalette link = contributeLink->palette();
    link.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
    contributeLink->setPalette(link);
    contributeLink->setCursor(Qt::PointingHandCursor);
    contributeLink->setToolTip(translationPage());

    okButton = new QPushButton(buttonBar);
    okButton->setFont(platform::tahoma(16));
    okButton->setIcon(languageIcon(QStringLiteral("tick_button")));
    okButton->setIconSize(QSize(kImageSize, kImageSize));
    okButton->setGeometry(434, 3, 172, 33);

    languageCaption->setBuddy(languageList);
    translatorsCaption->setBuddy(translatorsField);
    // The link is reached with Tab too, and followed with Enter or Space.
    contributeLink->setFocusPolicy(Qt::StrongFocus);
    setTabOrder(languageList, translatorsField);
    setTabOrder(translatorsField, okButton);
    setTabOrder(okButton, contributeLink);
    languageList->setFocus();

    populate();

    // The keys first: a caption may gain a bracket with its key ("语言(L):") before it is fitted.
    giveMnemonics(this);
    // Each caption gets room for the marks on its capitals ("Übersetzung"); one longer than
    // its box in some language shrinks until it fits.
    for (QLabel* caption : {languageCaption, translatorsCaption, contributeLink}) {
        caption->setTextFormat(Qt::PlainText);
        if (caption != contributeLink) {
            auto [measured, shown] = shownCaption(*caption);
            QFont font = caption->font();
            font.setPixelSize(platform::shrinkToFit(measured, shown, caption->size()));
            caption->setFont(font);
        }
        const auto [font, shown] = shownCaption(*caption);
        caption->setContentsMargins(platform::textOverhang(font, shown));
    }
    // The link is as wide as its text, so only the text takes the click.
    contributeLink->adjustSize();
    contributeLink->move(16, (buttonBar->height() - contributeLink->height()) / 2);
    contributeLink->setAccessibleDescription(translationPage());

    connect(languageList, &QComboBox::currentIndexChanged, this, &LanguageWindow::showTranslators);
    connect(okButton, &QPushButton::clicked, this, &LanguageWindow::applyChoice);
    connect(copyItem, &QAction::triggered, this, &LanguageWindow::copyTranslators);
    connect(selectAllItem, &QAction::triggered, this, &LanguageWindow::selectAllTranslators);
    for (QObject* watched :
         {static_cast<QObject*>(okButton), static_cast<QObject*>(languageList),
          static_cast<QObject*>(translatorsField), static_cast<QObject*>(contributeLink)})
        watched->installEventFilter(this);
}

LanguageWindow::~LanguageWindow() = default;

void LanguageWindow::populate() {
    const TranslationCatalogue& catalogue = services_.catalogue;
    setWindowTitle(translated(u"Language"));
    languageCaption->setText(translated(u"User Interface Language:"));
    translatorsCaption->setText(translated(u"Translated by:"));
    okButton->setText(translated(u"OK"));
    contributeLink->setText(translated(u"Contribute to Translation"));
    copyItem->setText(translated(u"Copy"));
    selectAllItem->setText(translated(u"Select All"));

    for (const QString& file : catalogue.availableFiles())
        addLanguage(languageNameOf(file));
    if (catalogue.isActive()) {
        for (int i = 0; i < languageList->count(); ++i) {
            if (languageAt(i) == catalogue.activeLanguageName()) {
                languageList->setCurrentIndex(i);
                break;
            }
        }
    }
    showTranslators();
    initialLanguage_ = languageAt(languageList->currentIndex());
}

QString LanguageWindow::languageAt(int index) const {
    return languageList->itemData(index, kFileNameRole).toString();
}

void LanguageWindow::addLanguage(const QString& name) {
    const QString shown = readableLanguageName(name);
    int position = 0;
    while (position < languageList->count() &&
           !listsBefore(shown, languageList->itemText(position)))
        ++position;
    // The icon is for the closed box's face; the open list draws its rows itself.
    languageList->insertItem(position, languageIcon(flagImageName(name)), shown, name);
}

void LanguageWindow::showTranslators() {
    const QString item = languageAt(languageList->currentIndex());
    QString names;
    if (item == u"English") {
        names = QStringLiteral("Quelima");
    } else {
        const std::optional<QStringList> lines = readLanguageLines(
            services_.catalogue.languagesFolder() + u'/' + item + QStringLiteral(".lang.txt"));
        if (lines)
            names =
                TranslationCatalogue::translateFrom(QStringLiteral("INFO:Translated By"), *lines);
    }
    translatorsField->setPlainText(translatorLines(names).join(u'\n'));
}

void LanguageWindow::drawLanguageRow(QPainter& painter, int index, const QRect& rect,
                                     QStyle::State state) const {
    const QString text = languageList->itemText(index);
    painter.drawImage(rect.topLeft(), drawLanguageImage(flagImageName(languageAt(index)),
                                                        painter.device()->devicePixelRatio()));
    // The text in the list's colours, the selection's on the selected row, and only the text:
    // the rest of the row stays as the list painted it.
    const QPalette& colours = languageList->view()->palette();
    const bool selected = state.testFlag(QStyle::State_Selected);
    const QRect area(rect.left() + kImageSize, rect.top(), rect.width() - kImageSize,
                     rect.height());
    constexpr int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    painter.save();
    painter.setFont(languageList->font());
    const QRect textRect = painter.boundingRect(area, flags, text);
    if (!text.isEmpty())
        painter.fillRect(textRect.intersected(area),
                         colours.color(selected ? QPalette::Highlight : QPalette::Base));
    painter.setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter.drawText(area, flags, text);
    painter.restore();
}

void LanguageWindow::applyChoice() {
    const QString chosen = languageAt(languageList->currentIndex());
    if (chosen == initialLanguage_) {
        accept();
        return;
    }
    const QMessageBox::StandardButton answer =
        askTranslated(this, translated(u"Restart Application?"), QMessageBox::Question,
                      QMessageBox::Yes | QMessageBox::No, translated(u"Confirmation"),
                      {translated(u"Yes"), translated(u"No")});
    if (answer != QMessageBox::Yes)
        return;

    services_.setLanguageFile(chosen + QStringLiteral(".lang.txt"));
    const QString script = restartScriptPath(services_.dataFolder);
    if (!platform::writeFileWhole(script, restartScriptText(services_.executablePath))) {
        throw std::runtime_error(QStringLiteral("Could not write the restart script \"%1\".")
                                     .arg(QDir::toNativeSeparators(script))
                                     .toStdString());
    }
    // Whether or not the script starts, this copy ends: the choice is stored, and the next
    // start, however it comes, shows the new language. The shell finds the script in its
    // working folder, which is entered before this copy ends: the data folder's name may be
    // one that only reaches it while this copy runs.
    services_.startDetached(QStringLiteral("/bin/sh"), {QStringLiteral("./") + restartScriptName()},
                            services_.dataFolder);
    services_.quit();
}

QString LanguageWindow::translationPage() const {
    return QStringLiteral("https://") + services_.webHost + QStringLiteral("/translation/");
}

void LanguageWindow::openTranslationPage() {
    services_.openUrl(QUrl(translationPage()));
}

void LanguageWindow::copyTranslators() {
    translatorsField->copy();
}

void LanguageWindow::selectAllTranslators() {
    translatorsField->selectAll();
}

bool LanguageWindow::closesOnEscape(const QKeyEvent& key) {
    if (key.key() != Qt::Key_Escape)
        return false;
    reject();
    return true;
}

bool LanguageWindow::onOkButtonKey(const QKeyEvent& key) {
    return closesOnEscape(key);
}

bool LanguageWindow::onLanguageListKey(const QKeyEvent& key) {
    return closesOnEscape(key);
}

bool LanguageWindow::onTranslatorsKey(const QKeyEvent& key) {
    return closesOnEscape(key);
}

bool LanguageWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (watched == okButton)
            return onOkButtonKey(key);
        if (watched == languageList)
            return onLanguageListKey(key);
        if (watched == translatorsField)
            return onTranslatorsKey(key);
    }
    if (watched == contributeLink && event->type() == QEvent::KeyPress) {
        const int key = static_cast<const QKeyEvent&>(*event).key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            openTranslationPage();
            return true;
        }
        if (key == Qt::Key_Escape)
            return closesOnEscape(static_cast<const QKeyEvent&>(*event));
    }
    if (watched == contributeLink && event->type() == QEvent::MouseButtonRelease) {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        if (mouse.button() == Qt::LeftButton &&
            contributeLink->rect().contains(mouse.position().toPoint())) {
            openTranslationPage();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tessaro
