// Draws themed icons at the sizes a desktop shows them, on a light and a dark strip, and the
// 16 px one enlarged four times to show its pixels:
// iconsheet OUT.png ICON_THEME_ROOT NAME... A developer tool for looking at the installed icons.
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fputs("usage: iconsheet OUT.png ICON_THEME_ROOT NAME...\n", stderr);
        return 2;
    }
    // Only the given root, so an icon missing from it shows as a gap instead of a system icon.
    QIcon::setThemeSearchPaths({QString::fromLocal8Bit(argv[2])});
    QIcon::setFallbackSearchPaths({});
    QIcon::setThemeName(QStringLiteral("hicolor"));

    const int sizes[] = {16, 32, 64};
    const int labelWidth = 260;
    const int rowHeight = 84;
    const int columnWidth = 84;
    const int names = argc - 3;
    QImage sheet(labelWidth + 2 * 3 * columnWidth + columnWidth, rowHeight * names, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setFont(QFont(QStringLiteral("sans"), 10));
    int missing = 0;
    for (int row = 0; row < names; ++row) {
        const QString name = QString::fromLocal8Bit(argv[3 + row]);
        const QIcon icon = QIcon::fromTheme(name);
        const int top = row * rowHeight;
        painter.setPen(Qt::black);
        painter.drawText(QRect(8, top, labelWidth - 8, rowHeight), Qt::AlignVCenter, name);
        if (icon.isNull()) {
            ++missing;
            std::fprintf(stderr, "no icon named %s\n", argv[3 + row]);
            continue;
        }
        for (int strip = 0; strip < 2; ++strip) {
            const int left = labelWidth + strip * 3 * columnWidth;
            if (strip == 1)
                painter.fillRect(left, top, 3 * columnWidth, rowHeight, QColor(0x30, 0x30, 0x30));
            for (int i = 0; i < 3; ++i) {
                const int size = sizes[i];
                const QPoint at(left + i * columnWidth + (columnWidth - size) / 2, top + (rowHeight - size) / 2);
                painter.drawPixmap(at, icon.pixmap(size, size));
            }
        }
        const QImage small = icon.pixmap(16, 16).toImage().scaled(64, 64, Qt::KeepAspectRatio, Qt::FastTransformation);
        painter.drawImage(QPoint(labelWidth + 6 * columnWidth + 10, top + 10), small);
    }
    painter.end();
    if (!sheet.save(QString::fromLocal8Bit(argv[1])))
        return 1;
    return missing == 0 ? 0 : 1;
}
