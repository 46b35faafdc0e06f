#pragma once
// JPEG pictures encoded with libjpeg, at its default quality.
#include <QByteArray>
#include <QImage>

// The picture's file contents; empty when it could not be encoded.
QByteArray JpegBytes(const QImage& image);
