#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

namespace tessaro {

// A modal question box whose title and button captions come in already translated. The
// buttons are made in the order Yes, No, OK, Cancel, Abort, Retry, Ignore, then the rest; the
// n-th button made gets the n-th caption while captions remain, the others keep Qt's captions.
// With Yes and No, Enter answers Yes and Escape answers No. Returns the pressed button, or
// NoButton when the box was closed without one.
QMessageBox::StandardButton askTranslated(QWidget* parent, const QString& message,
                                          QMessageBox::Icon icon,
                                          QMessageBox::StandardButtons buttons,
                                          const QString& title, const QStringList& captions);

} // namespace tessaro
