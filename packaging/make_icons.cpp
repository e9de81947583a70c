// Writes the installed icons from the window icon's own drawing: an SVG and PNGs at the
// hicolor sizes, under DIR/hicolor/. Run once when the drawing changes (cmake --build
// --preset default --target icons) and commit what it writes; with --check it compares the
// committed PNGs with the drawing, pixel by pixel, and exits 1 when one is missing or differs.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>
#include <string_view>

#include "gui/application_icon.h"

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};

QImage drawn(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    kelpwise::paintApplicationIcon(painter, size);
    painter.end();
    return image;
}

QString pngPath(const QString& dir, int size) {
    return QStringLiteral("%1/hicolor/%2x%2/apps/kelpwise.png").arg(dir).arg(size);
}

int write(const QString& dir) {
    for (int size : kSizes) {
        const QString path = pngPath(dir, size);
        if (!QDir().mkpath(QFileInfo(path).path()) || !drawn(size).save(path, "PNG")) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const QString svgPath = dir + QStringLiteral("/hicolor/scalable/apps/kelpwise.svg");
    if (!QDir().mkpath(QFileInfo(svgPath).path())) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(svgPath));
        return 1;
    }
    QSvgGenerator svg;
    svg.setFileName(svgPath);
    svg.setSize(QSize(64, 64));
    svg.setViewBox(QRectF(0, 0, 64, 64));
    svg.setTitle(QStringLiteral("Kelpwise"));
    svg.setDescription(QStringLiteral("A kelp frond rising from a wave"));
    QPainter painter;
    if (!painter.begin(&svg)) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(svgPath));
        return 1;
    }
    kelpwise::paintApplicationIcon(painter, 64);
    painter.end();
    return 0;
}

int check(const QString& dir) {
    int status = 0;
    for (int size : kSizes) {
        const QString path = pngPath(dir, size);
        const QImage committed(path);
        if (committed.isNull()) {
            std::fprintf(stderr, "make_icons: %s is missing or unreadable\n", qPrintable(path));
            status = 1;
        } else if (committed.convertToFormat(QImage::Format_ARGB32_Premultiplied) != drawn(size)) {
            std::fprintf(stderr, "make_icons: %s differs from the drawing; run the icons target\n",
                         qPrintable(path));
            status = 1;
        }
    }
    if (!QFile::exists(dir + QStringLiteral("/hicolor/scalable/apps/kelpwise.svg"))) {
        std::fprintf(stderr, "make_icons: the SVG icon is missing\n");
        status = 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2) {
        return write(QString::fromLocal8Bit(argv[1]));
    }
    if (argc == 3 && std::string_view(argv[1]) == "--check") {
        return check(QString::fromLocal8Bit(argv[2]));
    }
    std::fprintf(stderr, "usage: make_icons DIR | make_icons --check DIR\n");
    return 2;
}
