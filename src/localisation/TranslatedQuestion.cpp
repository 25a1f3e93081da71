#include "localisation/TranslatedQuestion.h"

#include <QAbstractButton>
#include <QPushButton>

namespace tessaro {

namespace {

// The order in which the box makes its buttons, and so the order the captions are given in.
// The common answers come first, Yes before No, as callers list their captions that way.
constexpr QMessageBox::StandardButton creationOrder[] = {
    QMessageBox::Yes,     QMessageBox::No,    QMessageBox::Ok,      QMessageBox::Cancel,
    QMessageBox::Abort,   QMessageBox::Retry, QMessageBox::Ignore,  QMessageBox::YesToAll,
    QMessageBox::NoToAll, QMessageBox::Save,  QMessageBox::SaveAll, QMessageBox::Open,
    QMessageBox::Discard, QMessageBox::Apply, QMessageBox::Reset,   QMessageBox::RestoreDefaults,
    QMessageBox::Close,   QMessageBox::Help,
};

} // namespace

QMessageBox::StandardButton askTranslated(QWidget* parent, const QString& message,
                                          QMessageBox::Icon icon,
                                          QMessageBox::StandardButtons buttons,
                                          const QString& title, const QStringList& captions) {
    QMessageBox box(icon, title, message, QMessageBox::NoButton, parent);
    qsizetype nextCaption = 0;
    for (const QMessageBox::StandardButton which : creationOrder) {
        if (!buttons.testFlag(which))
            continue;
        QPushButton* button = box.addButton(which);
        if (nextCaption < captions.size())
            button->setText(captions[nextCaption++]);
    }
    if (buttons.testFlag(QMessageBox::Yes))
        box.setDefaultButton(QMessageBox::Yes);
    if (buttons.testFlag(QMessageBox::No))
        box.setEscapeButton(QMessageBox::No);
    box.exec();
    return box.standardButton(box.clickedButton());
}

} // namespace tessaro
