/*
 * Shows one picture file in a maximized dialog. The pixmap sits in a scroll area at its own size,
 * and a bar above it gives its width and height in pixels next to the close button, which accepts
 * the dialog. Whether the file could be read is kept for loaded().
 */
#include "TFmImage.h"

#include "ui/Widgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace dovra {

TFmImage::TFmImage(const QString &file, QWidget *parent) : F12Dialog(parent)
{
    setObjectName(QStringLiteral("TFmImage"));
    setWindowTitle(QStringLiteral("사진 출력"));
    QPixmap pixmap(file);
    // A file that cannot be read leaves a null pixmap; the dialog is still built and its size
    // labels read 0, so callers check loaded().
    m_loaded = !pixmap.isNull();
    auto *picture = new QLabel;
    picture->setObjectName(QStringLiteral("ImgPicture"));
    picture->setPixmap(pixmap);
    picture->setAlignment(Qt::AlignCenter);
    auto *area = new QScrollArea;
    area->setWidget(picture);
    // A resizable widget lets the label fill the area, so a small picture is centred, while a
    // larger one keeps its size hint and scrolls.
    area->setWidgetResizable(true);
    area->setAlignment(Qt::AlignCenter);
    auto *width = new QLabel(QStringLiteral("사진 가로 크기 : %1").arg(pixmap.width()));
    width->setObjectName(QStringLiteral("LbWidth"));
    auto *height = new QLabel(QStringLiteral("사진 세로 크기 : %1").arg(pixmap.height()));
    height->setObjectName(QStringLiteral("LbHeight"));
    auto *close = makeButton(QStringLiteral("BtnClose"), QStringLiteral("종 료(F12)"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *bar = new QHBoxLayout;
    bar->addWidget(width);
    bar->addSpacing(20);
    bar->addWidget(height);
    bar->addStretch();
    bar->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(area, 1);
    setWindowState(Qt::WindowMaximized);
}

} // namespace dovra
