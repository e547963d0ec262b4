/*
 * Encodes frames into an MP4 file with libavformat, libavcodec and libswscale. `open` runs
 * `setUp`, which builds the container, the H.264 codec, one frame, one packet, the colour
 * converter and the canvas, and then writes the header. Each `append` converts the canvas from
 * BGRA to YUV 4:2:0, sends it with its slot as time stamp, and drains finished packets into the
 * file. `finish` flushes the encoder, writes the trailer and frees everything. Only the first
 * failure's text is kept; once finished, `append` fails.
 */
#include "video/VideoEncoder.h"

#include "video/Backdrop.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr int kFramesPerSecond = 30;
constexpr int64_t kBitRate = 14'000'000;

QString errorText(int code)
{
    // Sized by the library's largest error text.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

} // namespace

VideoEncoder::~VideoEncoder() { release(); }

std::unique_ptr<VideoEncoder> VideoEncoder::open(const QString &file, QString *error)
{
    // Standard error carries the program's own messages; the libraries speak only of errors.
    av_log_set_level(AV_LOG_ERROR);
    // Made with `new` because the constructor is private. On failure the pointer is dropped, and
    // the destructor frees whatever `setUp` managed to allocate.
    std::unique_ptr<VideoEncoder> encoder(new VideoEncoder);
    if (std::optional<QString> failure = encoder->setUp(file)) {
        if (error)
            *error = *failure;
        return nullptr;
    }
    return encoder;
}

std::optional<QString> VideoEncoder::setUp(const QString &file)
{
    // An old file goes first; when it cannot, opening it below says why.
    QFile::remove(file);
    const QByteArray path = QFile::encodeName(file);
    int status = avformat_alloc_output_context2(&m_format, nullptr, "mp4", path.constData());
    // Allocation can fail without a negative status, so a null context is reported as out of
    // memory.
    if (status < 0 || !m_format)
        return errorText(status < 0 ? status : AVERROR(ENOMEM));

    const AVCodec *h264 = avcodec_find_encoder_by_name("libx264");
    if (!h264)
        return QStringLiteral("no H.264 encoder (libx264) is available");
    m_stream = avformat_new_stream(m_format, nullptr);
    m_codec = avcodec_alloc_context3(h264);
    m_frame = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (!m_stream || !m_codec || !m_frame || !m_packet)
        return errorText(AVERROR(ENOMEM));

    const QSize size = Backdrop::videoSize;
    m_codec->width = size.width();
    m_codec->height = size.height();
    m_codec->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick per frame: slot 45 is shown at 1.5 s.
    m_codec->time_base = AVRational{1, kFramesPerSecond};
    m_codec->framerate = AVRational{kFramesPerSecond, 1};
    m_codec->bit_rate = kBitRate;
    m_codec->profile = FF_PROFILE_H264_HIGH;
    // Tags the stream as BT.709 with limited range, matching the converter's output set below.
    m_codec->color_range = AVCOL_RANGE_MPEG;
    m_codec->colorspace = AVCOL_SPC_BT709;
    m_codec->color_primaries = AVCOL_PRI_BT709;
    m_codec->color_trc = AVCOL_TRC_BT709;
    // Fast enough to keep up with the frames as they come.
    av_opt_set(m_codec->priv_data, "preset", "veryfast", 0);
    av_opt_set(m_codec->priv_data, "profile", "high", 0);
    // Containers that want the codec headers apart from the stream get them through this flag.
    if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
        m_codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((status = avcodec_open2(m_codec, h264, nullptr)) < 0)
        return errorText(status);
    if ((status = avcodec_parameters_from_context(m_stream->codecpar, m_codec)) < 0)
        return errorText(status);
    m_stream->time_base = m_codec->time_base;
    m_stream->avg_frame_rate = m_codec->framerate;

    m_frame->format = m_codec->pix_fmt;
    m_frame->width = m_codec->width;
    m_frame->height = m_codec->height;
    if ((status = av_frame_get_buffer(m_frame, 0)) < 0)
        return errorText(status);
    m_convert = sws_getContext(size.width(), size.height(), AV_PIX_FMT_BGRA, size.width(), size.height(),
                               AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_convert)
        return errorText(AVERROR(ENOMEM));
    // The source is full range and the output limited range, both with BT.709 coefficients.
    // Brightness is 0; contrast and saturation are 1 << 16, which is 1.0 in 16.16 fixed point.
    sws_setColorspaceDetails(m_convert, sws_getCoefficients(SWS_CS_DEFAULT), 1, sws_getCoefficients(SWS_CS_ITU709), 0,
                             0, 1 << 16, 1 << 16);
    m_canvas = QImage(size, QImage::Format_ARGB32_Premultiplied);
    if (m_canvas.isNull())
        return errorText(AVERROR(ENOMEM));
    // Black and opaque until something is drawn on it.
    m_canvas.fill(Qt::black);

    if ((status = avio_open(&m_format->pb, path.constData(), AVIO_FLAG_WRITE)) < 0)
        return errorText(status);
    AVDictionary *options = nullptr;
    // `+faststart` takes effect when the trailer is written, by moving the index to the front of
    // the file.
    av_dict_set(&options, "movflags", "+faststart", 0);
    status = avformat_write_header(m_format, &options);
    av_dict_free(&options);
    if (status < 0)
        return errorText(status);
    return std::nullopt;
}

VideoEncoder::Append VideoEncoder::append(long long slot)
{
    // After `finish`, the codec and the frame are freed, so nothing more can be appended.
    if (m_finished)
        return Append::Failed;
    // The codec may still hold the previous frame's buffers; this makes them private before they
    // are overwritten.
    int status = av_frame_make_writable(m_frame);
    if (status < 0) {
        fail(status);
        return Append::Failed;
    }
    // The canvas is BGRA in memory on this little-endian machine.
    const uint8_t *source[] = {m_canvas.constBits()};
    const int sourceStride[] = {static_cast<int>(m_canvas.bytesPerLine())};
    sws_scale(m_convert, source, sourceStride, 0, m_canvas.height(), m_frame->data, m_frame->linesize);
    // In the codec's 1/30 time base, so the slot number is the time stamp.
    m_frame->pts = slot;
    status = avcodec_send_frame(m_codec, m_frame);
    // The codec takes no input until packets are taken out. Draining here makes room, and this
    // slot's frame is dropped.
    if (status == AVERROR(EAGAIN)) {
        drain();
        return Append::Busy;
    }
    if (status < 0) {
        fail(status);
        return Append::Failed;
    }
    return drain() ? Append::Written : Append::Failed;
}

bool VideoEncoder::drain()
{
    for (;;) {
        int status = avcodec_receive_packet(m_codec, m_packet);
        // EAGAIN means the codec needs more input, and EOF means the flush is complete. Neither is
        // an error.
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF)
            return true;
        if (status < 0) {
            fail(status);
            return false;
        }
        // Converts from the codec's time base to the stream's, which the muxer may have changed
        // when the header was written.
        av_packet_rescale_ts(m_packet, m_codec->time_base, m_stream->time_base);
        m_packet->stream_index = m_stream->index;
        status = av_interleaved_write_frame(m_format, m_packet);
        // Releases the packet's data so the same packet can take the next one.
        av_packet_unref(m_packet);
        if (status < 0) {
            fail(status);
            return false;
        }
    }
}

std::optional<QString> VideoEncoder::finish()
{
    // A repeated call returns the same result without touching the freed contexts.
    if (m_finished)
        return m_error;
    m_finished = true;
    // A null frame starts the flush; `drain` then collects the remaining packets until EOF.
    int status = avcodec_send_frame(m_codec, nullptr);
    if (status < 0)
        fail(status);
    else
        drain();
    // The trailer and the close are still attempted after an earlier error; `fail` keeps only the
    // first message.
    if ((status = av_write_trailer(m_format)) < 0)
        fail(status);
    if ((status = avio_closep(&m_format->pb)) < 0)
        fail(status);
    // The destructor calls `release` again; the pointers are nulled by then, so nothing is freed
    // twice.
    release();
    return m_error;
}

void VideoEncoder::fail(int code)
{
    if (!m_error)
        m_error = errorText(code);
}

void VideoEncoder::release()
{
    // Closes the file when `setUp` failed after opening it, or when `finish` was never called.
    if (m_format && m_format->pb)
        avio_closep(&m_format->pb);
    sws_freeContext(m_convert);
    m_convert = nullptr;
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    avcodec_free_context(&m_codec);
    avformat_free_context(m_format);
    m_format = nullptr;
    m_stream = nullptr;
}
