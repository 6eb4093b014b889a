/*
 * Checks the built-in pictures, icon lists and sounds as they come out of the Qt resources, by
 * their bytes and without a renderer or decoder. The Aktyvy fixture calls aktyvy::zareiestruvaty
 * before the first test of a suite, and the tests then read their files through resource(). Sound
 * lengths are calculated from header fields by gaplessSeconds and held against the bounds in the
 * Dovzhyna table.
 */
#include "aktyvy.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

namespace {

// A missing file reads just like an empty one, so SoundsAreMp3 checks the size before it looks at
// single bytes.
QByteArray resource(const QString& path)
{
    QFile file(QStringLiteral(":/assets/") + path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every picture the screens and templates load by name.
QStringList namedPictures()
{
    QStringList names{"domik.svg", "domikGreen.svg", "domikPusto.svg", "igry/res/zirka.svg",
                      "igry/res/zirka0.svg", "BrinzolaProfile.svg", "Brinzola.svg", "flagEN.svg",
                      "flagUA.svg", "fon.svg", "fonNazad.svg", "pyka.svg", "pomi4nyk1.svg",
                      "pomi4nyk2.svg", "igry/res/pomi4M.svg", "polosaIkonok.svg",
                      "igry/res/knopkaPovtor.svg", "igry/res/knopkaDali.svg",
                      "igry/res/fonPryzu.svg", "igry/shapka_santy-24.svg"};
    for (const char* mood : {"bad", "good", "happy"})
        for (int i = 0; i <= 5; ++i)
            names << QStringLiteral("igry/animacii/pomichZliva/%1/%2.svg").arg(mood).arg(i);
    for (int n = 1; n <= 12; ++n)
        names << QStringLiteral("igry/temy/interface_edu_app_%1.svg").arg(n);
    return names;
}

class Aktyvy : public ::testing::Test {
protected:
    static void SetUpTestSuite() { aktyvy::zareiestruvaty(); }
};

TEST_F(Aktyvy, EveryNamedPictureIsOneSvgDocument)
{
    for (const QString& name : namedPictures()) {
        const QByteArray svg = resource(name);
        SCOPED_TRACE(name.toStdString());
        // Ends the whole test and not just this round, so the pictures after a missing one go
        // unchecked in that run.
        ASSERT_FALSE(svg.isEmpty());
        EXPECT_TRUE(svg.startsWith("<svg ")) << "no XML declaration or comment before the root";
        EXPECT_EQ(svg.count("<svg"), 1);
        EXPECT_TRUE(svg.trimmed().endsWith("</svg>"));
    }
}

TEST_F(Aktyvy, IconListsHoldOneIconPerMarkZeroToFour)
{
    for (const char* name : {"igry/res/ikonPraktika.html", "igry/res/ikonTeoria.html"}) {
        const QByteArray list = resource(QString::fromLatin1(name));
        SCOPED_TRACE(name);
        EXPECT_EQ(list.count("<svg "), 5);
        EXPECT_EQ(list.count("</svg>"), 5);
    }
}

TEST_F(Aktyvy, SoundsAreMp3)
{
    for (const QString& name : {QStringLiteral("igry/good.mp3"), QStringLiteral("igry/bad.mp3"),
                                QStringLiteral("igry/happy.mp3"), QStringLiteral("igry/vyhod_ukr.mp3"),
                                QStringLiteral("igry/silent_2_seconds.mp3"),
                                QString::fromLatin1(aktyvy::nyavkit)}) {
        const QByteArray mp3 = resource(name);
        SCOPED_TRACE(name.toStdString());
        ASSERT_GE(mp3.size(), 4);
        // An MPEG audio frame header: 11 sync bits, MPEG-1, layer III.
        EXPECT_EQ(static_cast<unsigned char>(mp3[0]), 0xFF);
        // The mask drops the lowest bit, which only says whether a checksum follows, so 0xFA and
        // 0xFB both pass. A file that begins with an ID3 tag fails.
        EXPECT_EQ(static_cast<unsigned char>(mp3[1]) & 0xFE, 0xFA);
    }
}

// The length a decoder plays, from the LAME header: whole frames less the encoder's delay and
// padding (44.1 kHz MPEG-1 layer III: 1152 samples a frame).
double gaplessSeconds(const QByteArray& mp3)
{
    qsizetype info = mp3.indexOf("Xing");
    if (info < 0)
        info = mp3.indexOf("Info");
    const qsizetype lame = mp3.indexOf("LAME", info);
    // LAME is searched from `info` on, so this one size check also covers the frame count at info
    // + 8 to info + 11. The -1 lies below every minimum in the table and so fails the test.
    if (info < 0 || lame < 0 || mp3.size() < lame + 24)
        return -1;
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(mp3[i]); };
    const quint32 frames = (byte(info + 8) << 24) | (byte(info + 9) << 16) | (byte(info + 10) << 8) | byte(info + 11);
    // Delay and padding are 12 bits each and share the middle byte: 24 05 AB (hex) gives a delay
    // of 0x240 = 576 and a padding of 0x5AB = 1451.
    const int delay = (byte(lame + 21) << 4) | (byte(lame + 22) >> 4);
    const int padding = ((byte(lame + 22) & 0x0F) << 8) | byte(lame + 23);
    // For example, 78 frames with 576 + 1080 samples to drop last (89856 - 1656) / 44100 = 2.0
    // seconds.
    return (frames * 1152.0 - delay - padding) / 44100.0;
}

struct Dovzhyna {
    const char* name;
    double min;
    double max;
};

// Derives from Aktyvy so that this suite runs SetUpTestSuite too; a full run therefore calls
// zareiestruvaty once for each suite.
class DovzhynaZvuku : public Aktyvy, public ::testing::WithParamInterface<Dovzhyna> {};

TEST_P(DovzhynaZvuku, LastsAsLongAsItShould)
{
    const double seconds = gaplessSeconds(resource(QString::fromLatin1(GetParam().name)));
    EXPECT_GE(seconds, GetParam().min);
    EXPECT_LE(seconds, GetParam().max);
}

INSTANTIATE_TEST_SUITE_P(Efekty, DovzhynaZvuku, ::testing::Values(
    Dovzhyna{"igry/silent_2_seconds.mp3", 2.0, 2.0},
    Dovzhyna{"igry/good.mp3", 0.3, 1.0}, Dovzhyna{"igry/bad.mp3", 0.3, 1.0},
    Dovzhyna{"igry/happy.mp3", 1.0, 2.5}, Dovzhyna{"igry/vyhod_ukr.mp3", 0.8, 2.5},
    Dovzhyna{aktyvy::nyavkit, 0.4, 1.2}));

} // namespace
