#include "platform/ui/internal/JpegRows.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace ui::detail {

namespace jpeg_rows {

constexpr std::size_t kSourceBytes = 16 << 10;

// The bytes as libjpeg asks for them; past the device's end, an end marker.
struct Source {
    jpeg_source_mgr manager{};
    QIODevice* device = nullptr;
    std::vector<JOCTET> buffer = std::vector<JOCTET>(kSourceBytes);
};

void initSource(j_decompress_ptr) {}

boolean fillInput(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<Source*>(info->src);
    qint64 read = source->device->read(reinterpret_cast<char*>(source->buffer.data()), qint64(source->buffer.size()));
    if (read <= 0) {
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        read = 2;
    }
    source->manager.next_input_byte = source->buffer.data();
    source->manager.bytes_in_buffer = std::size_t(read);
    return TRUE;
}

// Segments libjpeg does not read are skipped on the device, unread.
void skipInput(j_decompress_ptr info, long count)
{
    auto* source = reinterpret_cast<Source*>(info->src);
    if (count <= 0)
        return;
    if (std::size_t(count) <= source->manager.bytes_in_buffer) {
        source->manager.next_input_byte += count;
        source->manager.bytes_in_buffer -= std::size_t(count);
        return;
    }
    const qint64 past = count - qint64(source->manager.bytes_in_buffer);
    source->manager.bytes_in_buffer = 0;
    QIODevice& device = *source->device;
    if (!device.isSequential())
        device.seek(std::min(device.size(), device.pos() + past));
    else
        device.skip(past);
}

void termSource(j_decompress_ptr) {}

struct Errors {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
    bool hitEnd = false; // a scan's data ended before its blocks did
};

void failed(j_common_ptr info) { std::longjmp(reinterpret_cast<Errors*>(info->err)->jump, 1); }

// Nothing is printed: only the warning that data ended early matters.
void told(j_common_ptr info, int level)
{
    auto* errors = reinterpret_cast<Errors*>(info->err);
    if (level < 0 && errors->manager.msg_code == JWRN_HIT_MARKER)
        errors->hitEnd = true;
}

void quiet(j_common_ptr) {}

struct Decompress {
    jpeg_decompress_struct info{};
    ~Decompress() { jpeg_destroy_decompress(&info); }
};

// Rows between two questions whether to go on.
constexpr int kRowsBetweenAsking = 16;

enum class Walk { Whole, Cut, Stopped, Failed };

// libjpeg reports errors by longjmp: nothing here may need a destructor.
Walk walk(jpeg_decompress_struct& info, Errors& errors, std::vector<JSAMPLE>& rowBytes, std::vector<bool>& scanned,
          int mostScans, const GoOn& goOn)
{
    if (setjmp(errors.jump))
        return Walk::Failed;
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return Walk::Failed;
    int asked = 0;
    const auto stop = [&] { return goOn && ++asked % kRowsBetweenAsking == 0 && !goOn(); };
    if (!jpeg_has_multiple_scans(&info)) {
        // One scan: read at an eighth, each row of it decodes a row of blocks.
        info.scale_num = 1;
        info.scale_denom = 8;
        info.dct_method = JDCT_IFAST;
        info.do_fancy_upsampling = FALSE;
        if (!jpeg_start_decompress(&info))
            return Walk::Failed;
        rowBytes.resize(std::size_t(info.output_width) * std::size_t(info.output_components));
        JSAMPROW row = rowBytes.data();
        while (info.output_scanline < info.output_height) {
            if (stop())
                return Walk::Stopped;
            jpeg_read_scanlines(&info, &row, 1);
        }
        return errors.hitEnd ? Walk::Cut : Walk::Whole;
    }
    // Several: every scan is taken in, none drawn, and each component's
    // scans told.
    info.buffered_image = TRUE;
    scanned.assign(std::size_t(info.num_components), false);
    const auto note = [&] {
        for (int i = 0; i < info.comps_in_scan; ++i)
            scanned[std::size_t(info.cur_comp_info[i]->component_index)] = true;
    };
    note();
    if (!jpeg_start_decompress(&info))
        return Walk::Failed;
    for (int scans = 1;;) {
        if (stop())
            return Walk::Stopped;
        const int step = jpeg_consume_input(&info);
        if (step == JPEG_REACHED_EOI || step == JPEG_SUSPENDED)
            break;
        // Past its scans, the picture's own decode refuses it.
        if (step == JPEG_REACHED_SOS && ++scans > mostScans)
            return Walk::Failed;
        if (step == JPEG_REACHED_SOS)
            note();
    }
    if (errors.hitEnd)
        return Walk::Cut;
    for (int c = 0; c < info.num_components; ++c) {
        if (!scanned[std::size_t(c)])
            return Walk::Cut;
        if (info.progressive_mode)
            for (int k = 0; k < DCTSIZE2; ++k)
                if (info.coef_bits[c][k] != 0)
                    return Walk::Cut;
    }
    return Walk::Whole;
}

} // namespace jpeg_rows

std::optional<bool> jpegRowsAllDecode(QIODevice& device, int mostScans, const GoOn& goOn)
{
    using namespace jpeg_rows;
    if (!device.isOpen() || !device.seek(0))
        return false;
    Errors errors;
    Source source;
    source.device = &device;
    Decompress decompress;
    jpeg_decompress_struct& info = decompress.info;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = failed;
    errors.manager.emit_message = told;
    errors.manager.output_message = quiet;
    jpeg_create_decompress(&info);
    source.manager.init_source = initSource;
    source.manager.fill_input_buffer = fillInput;
    source.manager.skip_input_data = skipInput;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = termSource;
    info.src = &source.manager;
    std::vector<JSAMPLE> row;
    std::vector<bool> scanned;
    const Walk result = walk(info, errors, row, scanned, mostScans, goOn);
    device.seek(0);
    switch (result) {
    case Walk::Stopped:
        return std::nullopt;
    case Walk::Cut:
        return false;
    case Walk::Whole:
    case Walk::Failed: // broken, not cut: left to the reader
        break;
    }
    return true;
}

} // namespace ui::detail
