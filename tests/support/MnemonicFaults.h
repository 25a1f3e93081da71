#pragma once
// What is wrong with the Alt+letter keys of the controls a user sees at one time: a button or a
// labelled field without one, two that share a letter.

#include "controls/Mnemonics.h"

#include <QAbstractButton>
#include <QHash>
#include <QLabel>
#include <QStringList>
#include <QTabBar>
#include <string>
#include <vector>

namespace tessaro::testing {

// The captions of the controls under each scope, a tab bar's tabs included.
inline QStringList mnemonicCaptions(const QList<const QWidget*>& scopes) {
    QStringList captions;
    for (const QWidget* scope : scopes) {
        if (const auto* tabs = qobject_cast<const QTabBar*>(scope)) {
            for (int tab = 0; tab < tabs->count(); ++tab)
                captions << tabs->tabText(tab);
            continue;
        }
        for (const QWidget* control : captionedControls(scope)) {
            if (const auto* label = qobject_cast<const QLabel*>(control))
                captions << label->text();
            else
                captions << qobject_cast<const QAbstractButton*>(control)->text();
        }
    }
    return captions;
}

inline std::vector<std::string> mnemonicFaults(const QStringList& captions) {
    std::vector<std::string> faults;
    QHash<QChar, QString> owners;
    for (const QString& caption : captions) {
        const QChar letter = mnemonicLetter(caption);
        if (letter.isNull()) {
            faults.push_back("no key: " + caption.toStdString());
            continue;
        }
        if (owners.contains(letter))
            faults.push_back("shared key: " + owners[letter].toStdString() + " / " +
                             caption.toStdString());
        owners.insert(letter, caption);
    }
    return faults;
}

} // namespace tessaro::testing
