/*
 * Writes a picture to a file as JPEG through libjpeg with its default settings. Any libjpeg error,
 * open failure or write failure returns false and removes the partly written file.
 */
#include "engine/JpegFile.h"

#include "platform/RegularFile.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include <jpeglib.h>

namespace {

// libjpeg reports errors through this handler; it jumps back to the writer.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf back;
};

// Never returns to libjpeg: it jumps back to the setjmp in SaveJpeg with value 1. The cast holds
// because base is the first member of ErrorManager.
[[noreturn]] void onError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->back, 1); }

}  // namespace

bool SaveJpeg(const QImage& image, const QString& fileName) {
    if (image.isNull()) return false;
    // Three bytes per pixel in R, G, B order, matching the input_components and JCS_RGB set below.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int fd = platform::OpenRegularFile(fileName, O_WRONLY | O_CREAT | O_TRUNC);
    // A successful fdopen owns fd, so only a failed fdopen leaves fd to be closed here.
    FILE* out = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (!out) {
        if (fd >= 0) ::close(fd);
        return false;
    }
    jpeg_compress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    // Every libjpeg error from here on lands in this branch, which frees the compressor, closes
    // the stream and deletes the file.
    if (setjmp(errors.back)) {
        jpeg_destroy_compress(&info);
        std::fclose(out);
        QFile::remove(fileName);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = JDIMENSION(rgb.width());
    info.image_height = JDIMENSION(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the assignments above must come before it.
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Flushing before fclose makes buffered write errors show up; either failure removes the file.
    const bool written = std::fflush(out) == 0 && !std::ferror(out);
    if (std::fclose(out) != 0 || !written) {
        QFile::remove(fileName);
        return false;
    }
    return true;
}
