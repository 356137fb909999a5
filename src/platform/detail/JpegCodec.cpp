// JPEG through libjpeg-turbo, with its scans, memory and time counted.
//
// What bounds the work:
// - the header: jpeg_read_header gives the size before a coefficient is decoded;
// - the scans: a progress monitor sees each scan begin and stops the decode past
//   PictureLimits::maxJpegScans (a progressive file can repeat one band of coefficients for as
//   many scans as it has bytes for, each a visit of every block of the picture);
// - the memory: libjpeg's max_memory_to_use, with no backing store to spill to, so a picture
//   whose coefficients would not fit is refused;
// - the time: the same monitor runs at every row of every scan and of the output.
//
// libjpeg reports errors by longjmp. Nothing with a destructor is alive in the functions that
// libjpeg calls back, nor in ReadJpeg between its setjmp and a call into libjpeg.

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>

#include "platform/detail/PictureCodec.h"

namespace detail {

namespace {

struct JpegReading {
    JpegReading(std::string_view bytes, DecodeBudget& budget) : bytes(bytes), budget(budget) {}

    std::string_view bytes;
    DecodeBudget& budget;
    std::string refusal;  // the first reason to stop
    DecodedPicture picture;
    jpeg_decompress_struct decoder{};
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump{};
};

JpegReading& ReadingOf(j_common_ptr decoder) { return *static_cast<JpegReading*>(decoder->client_data); }

void Stop(JpegReading& reading, const std::string& why) {
    if (reading.refusal.empty()) reading.refusal = why;
}

void NoteError(JpegReading& reading, const char* message) { Stop(reading, std::string("does not decode (") + message + ")"); }

[[noreturn]] void Fail(JpegReading& reading, const char* message) {
    NoteError(reading, message);
    std::longjmp(reading.jump, 1);
}

[[noreturn]] void OnError(j_common_ptr decoder) {
    // With no backing store, a picture whose coefficients pass max_memory_to_use ends here.
    const int code = decoder->err->msg_code;
    if (code == JERR_NO_BACKING_STORE || code == JERR_OUT_OF_MEMORY) Stop(ReadingOf(decoder), ReadingOf(decoder).budget.OverMemory());
    char message[JMSG_LENGTH_MAX];
    (*decoder->err->format_message)(decoder, message);
    Fail(ReadingOf(decoder), message);
}

// Warnings (corrupt data that libjpeg decodes around, as the picture's viewer would) go
// nowhere: the default would print them on stderr.
void OnMessage(j_common_ptr, int) {}

// Sets the refusal past the scan limit, when the time is up or the caller no longer wants the
// picture.
bool OutOfBudget(JpegReading& reading) {
    const int maxScans = reading.budget.limits.maxJpegScans;
    if (reading.decoder.input_scan_number > maxScans) {
        Stop(reading, "is a JPEG of more than " + std::to_string(maxScans) + " scans");
        return true;
    }
    std::string why = reading.budget.Exhausted();
    if (why.empty()) return false;
    Stop(reading, why);
    return true;
}

void OnProgress(j_common_ptr decoder) {
    if (OutOfBudget(ReadingOf(decoder))) std::longjmp(ReadingOf(decoder).jump, 1);
}

// Adobe's CMYK, as Photoshop writes it, is stored inverted (255 is no ink): each colour is its
// own value times black's, scaled back to 8 bits.
std::uint8_t Ink(unsigned value, unsigned black) {
    const unsigned t = value * black + 128;
    return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

void CmykToRgba(std::vector<std::uint8_t>& pixels) {
    for (std::size_t i = 0; i + 4 <= pixels.size(); i += 4) {
        const unsigned k = pixels[i + 3];
        pixels[i] = Ink(pixels[i], k);
        pixels[i + 1] = Ink(pixels[i + 1], k);
        pixels[i + 2] = Ink(pixels[i + 2], k);
        pixels[i + 3] = 255;
    }
}

// libjpeg's part: header, size check, every scan, then the rows into reading.picture. False
// when it stopped; reading.refusal says why.
bool ReadJpeg(JpegReading& reading) {
    j_decompress_ptr decoder = &reading.decoder;
    decoder->err = jpeg_std_error(&reading.errors);
    reading.errors.error_exit = OnError;
    reading.errors.emit_message = OnMessage;
    decoder->client_data = &reading;
    if (setjmp(reading.jump)) {
        jpeg_destroy_decompress(decoder);
        return false;
    }
    jpeg_create_decompress(decoder);
    decoder->mem->max_memory_to_use = static_cast<long>(reading.budget.limits.maxWorkingBytes);
    reading.progress.progress_monitor = OnProgress;
    decoder->progress = &reading.progress;
    jpeg_mem_src(decoder, reinterpret_cast<const unsigned char*>(reading.bytes.data()),
                 static_cast<unsigned long>(reading.bytes.size()));
    jpeg_read_header(decoder, TRUE);
    const int maxSide = reading.budget.limits.maxSide;
    if (decoder->image_width > static_cast<unsigned>(maxSide) || decoder->image_height > static_cast<unsigned>(maxSide)) {
        Stop(reading, SideRefusal(decoder->image_width, decoder->image_height, maxSide));
        jpeg_destroy_decompress(decoder);
        return false;
    }
    const bool cmyk = decoder->jpeg_color_space == JCS_CMYK || decoder->jpeg_color_space == JCS_YCCK;
    decoder->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    // A progressive file is read whole here, scan after scan, under the progress monitor.
    jpeg_start_decompress(decoder);
    if (decoder->output_components != 4) Fail(reading, "its colours do not come out as RGBA");

    const std::size_t rowBytes = std::size_t{decoder->output_width} * 4;
    reading.picture.width = static_cast<int>(decoder->output_width);
    reading.picture.height = static_cast<int>(decoder->output_height);
    reading.picture.rgba.resize(rowBytes * decoder->output_height);
    while (decoder->output_scanline < decoder->output_height) {
        JSAMPROW row = reading.picture.rgba.data() + rowBytes * decoder->output_scanline;
        if (jpeg_read_scanlines(decoder, &row, 1) != 1) Fail(reading, "the file ends early");
    }
    // Whatever follows the last row is not read: it can add nothing to the picture.
    jpeg_destroy_decompress(decoder);
    if (cmyk) CmykToRgba(reading.picture.rgba);
    return reading.refusal.empty();
}

}  // namespace

DecodedPicture DecodeJpeg(std::string_view bytes, DecodeBudget& budget) {
    JpegReading reading(bytes, budget);
    if (!ReadJpeg(reading)) {
        DecodedPicture refused;
        refused.refusal = reading.refusal;
        return refused;
    }
    return std::move(reading.picture);
}

}  // namespace detail
