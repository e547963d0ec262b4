#pragma once

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

// Writes an H.264 (High profile) MP4 file of 1920 x 1080 frames at 30 per second, the movie header
// at the start of the file. Frames are drawn into one reused canvas and appended by slot number.
class VideoEncoder
{
public:
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder &) = delete;
    VideoEncoder &operator=(const VideoEncoder &) = delete;

    // Opens `file` for writing, replacing what is there; the error's text when it cannot.
    static std::unique_ptr<VideoEncoder> open(const QString &file, QString *error);

    // The picture the next frame is drawn into (premultiplied ARGB, opaque).
    QImage &canvas() { return m_canvas; }

    enum class Append { Written, Busy, Failed };
    // Encodes the canvas as frame `slot` (shown at slot / 30 s). Busy: the encoder takes no frame
    // now; a later slot may try again.
    Append append(long long slot);

    // Flushes the encoder and completes the file; the first error of the whole run when anything
    // failed.
    std::optional<QString> finish();

private:
    VideoEncoder() = default;
    std::optional<QString> setUp(const QString &file);
    // Hands the encoder's finished packets to the file.
    bool drain();
    void fail(int code);
    void release();

    QImage m_canvas;
    AVFormatContext *m_format = nullptr;
    AVCodecContext *m_codec = nullptr;
    AVStream *m_stream = nullptr;
    AVFrame *m_frame = nullptr;
    AVPacket *m_packet = nullptr;
    SwsContext *m_convert = nullptr;
    bool m_finished = false;
    std::optional<QString> m_error;
};
