// Writes the installed icons from the window icon's own drawing: an SVG and PNGs at the
// hicolor sizes, under DIR/hicolor/, of the program and of its two saved assessments (a page
// with the program's icon on it and a band of the environment's colour). Run once when the drawing
// changes (cmake --build
// --preset default --target icons) and commit what it writes; with --check it compares the
// committed PNGs with the drawing, pixel by pixel, and exits 1 when one is missing or differs.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

#include <cstdio>
#include <string_view>

#include "gui/application_icon.h"

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};

// A saved assessment: a page with a folded corner, the program's icon, and at its foot a
// band that tells freshwater from marine at a glance.
void paintAssessmentIcon(QPainter& painter, double size, const QColor& band) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 64.0, size / 64.0);
    QPainterPath page;
    page.moveTo(10, 2);
    page.lineTo(42, 2);
    page.lineTo(54, 14);
    page.lineTo(54, 62);
    page.lineTo(10, 62);
    page.closeSubpath();
    painter.setPen(QPen(QColor(0x88, 0x88, 0x88), 1.5));
    painter.setBrush(Qt::white);
    painter.drawPath(page);
    QPainterPath fold;
    fold.moveTo(42, 2);
    fold.lineTo(42, 14);
    fold.lineTo(54, 14);
    fold.closeSubpath();
    painter.setBrush(QColor(0xdd, 0xdd, 0xdd));
    painter.drawPath(fold);
    painter.setPen(Qt::NoPen);
    painter.setBrush(band);
    painter.drawRect(QRectF(10.75, 50, 42.5, 11.25));
    painter.translate(16, 14);
    kelpwise::paintApplicationIcon(painter, 32);
    painter.restore();
}

struct Icon {
    const char* context;  // the hicolor folder: apps or mimetypes
    const char* name;
    const char* description;
    void (*paint)(QPainter& painter, double size);
};

const Icon kIcons[] = {
    {"apps", "kelpwise", "A kelp frond rising from a wave",
     [](QPainter& painter, double size) { kelpwise::paintApplicationIcon(painter, size); }},
    {"mimetypes", "application-x-kelpwise-freshwater-assessment",
     "A freshwater assessment: a page with the kelp frond and a green band",
     [](QPainter& painter, double size) {
         paintAssessmentIcon(painter, size, QColor(0x3c, 0x9a, 0x4c));
     }},
    {"mimetypes", "application-x-kelpwise-marine-assessment",
     "A marine assessment: a page with the kelp frond and a blue band",
     [](QPainter& painter, double size) {
         paintAssessmentIcon(painter, size, QColor(0x1f, 0x4f, 0x96));
     }},
};

QImage drawn(const Icon& icon, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(painter, size);
    painter.end();
    return image;
}

QString pngPath(const QString& dir, const Icon& icon, int size) {
    return QStringLiteral("%1/hicolor/%2x%2/%3/%4.png")
        .arg(dir)
        .arg(size)
        .arg(QLatin1StringView(icon.context), QLatin1StringView(icon.name));
}

QString svgPath(const QString& dir, const Icon& icon) {
    return QStringLiteral("%1/hicolor/scalable/%2/%3.svg")
        .arg(dir, QLatin1StringView(icon.context), QLatin1StringView(icon.name));
}

int write(const QString& dir, const Icon& icon) {
    for (int size : kSizes) {
        const QString path = pngPath(dir, icon, size);
        if (!QDir().mkpath(QFileInfo(path).path()) || !drawn(icon, size).save(path, "PNG")) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const QString path = svgPath(dir, icon);
    if (!QDir().mkpath(QFileInfo(path).path())) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(path));
        return 1;
    }
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(64, 64));
    svg.setViewBox(QRectF(0, 0, 64, 64));
    svg.setTitle(QStringLiteral("Kelpwise"));
    svg.setDescription(QString::fromLatin1(icon.description));
    QPainter painter;
    if (!painter.begin(&svg)) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(path));
        return 1;
    }
    icon.paint(painter, 64);
    painter.end();
    return 0;
}

int check(const QString& dir, const Icon& icon) {
    int status = 0;
    for (int size : kSizes) {
        const QString path = pngPath(dir, icon, size);
        const QImage committed(path);
        if (committed.isNull()) {
            std::fprintf(stderr, "make_icons: %s is missing or unreadable\n", qPrintable(path));
            status = 1;
        } else if (committed.convertToFormat(QImage::Format_ARGB32_Premultiplied) !=
                   drawn(icon, size)) {
            std::fprintf(stderr, "make_icons: %s differs from the drawing; run the icons target\n",
                         qPrintable(path));
            status = 1;
        }
    }
    if (!QFile::exists(svgPath(dir, icon))) {
        std::fprintf(stderr, "make_icons: %s is missing\n", qPrintable(svgPath(dir, icon)));
        status = 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const bool checking = argc == 3 && std::string_view(argv[1]) == "--check";
    if (argc == 2 || checking) {
        const QString dir = QString::fromLocal8Bit(argv[argc - 1]);
        int status = 0;
        for (const Icon& icon : kIcons) {
            status |= checking ? check(dir, icon) : write(dir, icon);
        }
        return status;
    }
    std::fprintf(stderr, "usage: make_icons DIR | make_icons --check DIR\n");
    return 2;
}
