#include "online/SystemDescription.h"

#include <QRegularExpression>
#include <QSysInfo>

namespace tessaro {

QString osDescription(const QString& prettyName, const QString& kernelRelease, int wordBits) {
    static const QRegularExpression numbers(QStringLiteral(R"(\A(\d+)(?:\.(\d+))?(?:\.(\d+))?)"));
    const QRegularExpressionMatch match = numbers.match(kernelRelease);
    const auto number = [&match](int index) {
        return match.hasMatch() ? match.captured(index).toInt() : 0;
    };
    // The name goes in by concatenation: a "%1" inside it must not be taken for a place-holder.
    return prettyName + QStringLiteral(" (Version %1.%2, Build %3, %4-bit Edition)")
                            .arg(number(1))
                            .arg(number(2))
                            .arg(number(3))
                            .arg(wordBits);
}

QString localeTag(const QLocale& locale) {
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return QStringLiteral("xx");
    QString name = locale.name();
    name.replace(u'_', u'-');
    return name;
}

QString currentOsDescription() {
    const QString architecture = QSysInfo::currentCpuArchitecture();
    const int bits = architecture.contains(QStringLiteral("64")) ? 64 : 32;
    return osDescription(QSysInfo::prettyProductName(), QSysInfo::kernelVersion(), bits);
}

} // namespace tessaro
