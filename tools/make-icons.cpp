// Writes the application icon into an icon-theme tree: the tray's bell as PNG at every size the
// hicolor theme lists for applications, and as a scalable drawing. The same build makes the
// same bytes, so the files need not be checked in.
// Usage: make-icons OUTPUT_FOLDER ICON_NAME
#include "ui/TrayImages.h"

#include <cstdio>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-icons OUTPUT_FOLDER ICON_NAME\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString path =
            QStringLiteral("%1/%2x%2/apps/%3.png").arg(root, QString::number(size), name);
        QDir().mkpath(QFileInfo(path).path());
        if (!tessaro::drawTrayImage(tessaro::TrayImage::bell, size).save(path, "PNG")) {
            std::fprintf(stderr, "make-icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const QString svg = QStringLiteral("%1/scalable/apps/%2.svg").arg(root, name);
    if (!writeFile(svg, tessaro::bellSvg())) {
        std::fprintf(stderr, "make-icons: cannot write %s\n", qPrintable(svg));
        return 1;
    }
    return 0;
}
