// Streaming PCM conversion: frame totals across convert and flush, partial
// frames, the end-of-stream check and channel mixing.
#include "audio/PcmConverter.h"
#include "support/TestMain.h"

#include <QTest>

#include <cmath>
#include <cstring>
#include <stdexcept>

class TestPcmConverter : public QObject
{
    Q_OBJECT

private slots:
    void convertsStreams_data()
    {
        QTest::addColumn<int>("inRate");
        QTest::addColumn<int>("inChannels");
        QTest::addColumn<int>("inFormat");
        QTest::addColumn<int>("outRate");
        QTest::addColumn<int>("outChannels");
        QTest::addColumn<int>("outFormat");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("blockFrames");
        QTest::addColumn<qint64>("expectedFrames");
        QTest::newRow("48000 to 44100 mono float") << 48000 << 1 << 5 << 44100 << 1 << 5 << 4800 << 4800 << qint64(4410);
        QTest::newRow("48000 to 44100 in 20 ms blocks") << 48000 << 1 << 5 << 44100 << 1 << 5 << 4800 << 960 << qint64(4410);
        QTest::newRow("stereo 16-bit 48000 to mono float 44100") << 48000 << 2 << 2 << 44100 << 1 << 5 << 48000 << 960 << qint64(44100);
        QTest::newRow("44100 to 16000") << 44100 << 1 << 5 << 16000 << 1 << 2 << 4410 << 882 << qint64(1600);
        QTest::newRow("16000 to 48000") << 16000 << 1 << 2 << 48000 << 2 << 5 << 1600 << 320 << qint64(4800);
        QTest::newRow("same rate float stereo to mono") << 48000 << 2 << 5 << 48000 << 1 << 5 << 960 << 960 << qint64(960);
    }

    void convertsStreams()
    {
        QFETCH(int, inRate);
        QFETCH(int, inChannels);
        QFETCH(int, inFormat);
        QFETCH(int, outRate);
        QFETCH(int, outChannels);
        QFETCH(int, outFormat);
        QFETCH(int, frames);
        QFETCH(int, blockFrames);
        QFETCH(qint64, expectedFrames);
        const PcmFormat in{inRate, inChannels, inFormat};
        const PcmFormat out{outRate, outChannels, outFormat};
        PcmConverter converter;
        QVERIFY(converter.configure(in, out));
        const QByteArray input(qsizetype(frames) * in.bytesPerFrame(), '\0');
        qint64 outBytes = 0;
        for (int at = 0; at < frames; at += blockFrames) {
            const int n = std::min(blockFrames, frames - at);
            outBytes += converter.convert(input.mid(qsizetype(at) * in.bytesPerFrame(), qsizetype(n) * in.bytesPerFrame())).size();
        }
        QVERIFY(converter.outputFrames() <= expectedFrames);
        outBytes += converter.flush().size();
        QCOMPARE(converter.outputFrames(), expectedFrames);
        QCOMPARE(outBytes, expectedFrames * out.bytesPerFrame());
        QCOMPARE(converter.inputFrames(), qint64(frames));
    }

    void partialFrameWaitsForItsRest()
    {
        PcmConverter converter;
        QVERIFY(converter.configure({48000, 2, 2}, {48000, 2, 2}));
        const qint16 samples[2] = {1000, -2000};
        const QByteArray frame(reinterpret_cast<const char*>(samples), 4);
        QVERIFY(converter.convert(frame.left(3)).isEmpty());
        QCOMPARE(converter.pendingBytes(), qsizetype(3));
        // Configuring again with the same formats keeps the pending bytes.
        QVERIFY(converter.configure({48000, 2, 2}, {48000, 2, 2}));
        QCOMPARE(converter.pendingBytes(), qsizetype(3));
        const QByteArray out = converter.convert(frame.mid(3));
        QCOMPARE(out, frame);
        QCOMPARE(converter.pendingBytes(), qsizetype(0));
    }

    void flushWithPartialFrameThrows()
    {
        PcmConverter converter;
        QVERIFY(converter.configure({48000, 1, 5}, {44100, 1, 5}));
        QVERIFY(converter.convert(QByteArray(2, '\0')).isEmpty());
        try {
            converter.flush();
            QFAIL("flush accepted a partial frame");
        } catch (const std::runtime_error& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Incomplete final PCM frame"));
        }
    }

    void convertBeforeConfigureThrows()
    {
        PcmConverter converter;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, converter.convert(QByteArray(4, '\0')));
        QVERIFY(converter.flush().isEmpty());
        QVERIFY(!converter.configure({0, 1, 5}, {48000, 1, 5}));
        QVERIFY(!converter.configure({48000, 33, 5}, {48000, 1, 5}));
        QVERIFY(!converter.configure({48000, 1, 6}, {48000, 1, 5}));
        QVERIFY(!converter.isConfigured());
    }

    void stereoToMonoAveragesAndHalvesTheBytes()
    {
        PcmConverter converter;
        QVERIFY(converter.configure({48000, 2, 5}, {48000, 1, 5}));
        const float in[4] = {0.5f, 0.25f, -1.0f, 0.0f};
        const QByteArray out = converter.convert(QByteArray(reinterpret_cast<const char*>(in), sizeof in));
        QCOMPARE(out.size(), qsizetype(sizeof in / 2));
        float mono[2];
        std::memcpy(mono, out.constData(), sizeof mono);
        QCOMPARE(mono[0], 0.375f);
        QCOMPARE(mono[1], -0.5f);
    }

    void resamplingKeepsAToneAtItsLevel()
    {
        // A 1 kHz full-scale sine at 48000 Hz keeps its peak near 1 at 44100 Hz.
        PcmConverter converter;
        QVERIFY(converter.configure({48000, 1, 5}, {44100, 1, 2}));
        QByteArray in(4800 * 4, Qt::Uninitialized);
        for (int i = 0; i < 4800; ++i) {
            const float v = float(std::sin(2 * M_PI * 1000.0 * i / 48000.0));
            std::memcpy(in.data() + i * 4, &v, 4);
        }
        const QByteArray out = converter.convert(in) + converter.flush();
        QCOMPARE(out.size(), qsizetype(4410 * 2));
        int peak = 0;
        for (qsizetype i = 0; i < out.size() / 2; ++i) {
            qint16 v;
            std::memcpy(&v, out.constData() + i * 2, 2);
            peak = std::max(peak, std::abs(int(v)));
        }
        QVERIFY2(peak > 32000, qPrintable(QString::number(peak)));
    }
};

TESSARA_TEST_MAIN(TestPcmConverter)
#include "test_pcm_converter.moc"
