/*
 * Decodes two clips through TheoraStream and checks picture geometry, frame timing, cropping and
 * rewinding, then checks that other data is refused. The stream takes the whole file as bytes;
 * NextFrame advances and reports the frame's end time, and CopyPicture copies the frame reached.
 */
#include "Platform/Video/TheoraStream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace
{
std::vector<unsigned char> ReadFile(const std::string& path)
{
    // A file that can't be opened gives an empty vector here, so the failure shows up later, in
    // the stream.
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

TEST(TheoraStream, DecodesTheClipsPictureRegionFrameByFrame)
{
    for (const char* clip : {"/Video/intro.ogv", "/Video/outro.ogv"})
    {
        VX::Video::TheoraStream stream(ReadFile(std::string(VX_CONTENT_DIR) + clip), clip);
        EXPECT_EQ(stream.GetPictureWidth(), 320);
        EXPECT_EQ(stream.GetPictureHeight(), 180);
        EXPECT_EQ(stream.GetPictureX(), 8);
        EXPECT_EQ(stream.GetPictureY(), 6);
        EXPECT_NEAR(stream.GetDuration(), 5.0, 1.0 / 24 + 1e-6);
        std::vector<std::uint8_t> bgra(320 * 180 * 4);
        int frames = 0;
        double end = 0, last = -1;
        while (stream.NextFrame(end))
        {
            EXPECT_GT(end, last);
            last = end;
            // Copies frames 0, 30, 60 and 90. The increment happens first, so the number in the
            // failure message counts from 1.
            if (frames++ % 30)
                continue;
            stream.CopyPicture(bgra.data(), 320 * 4);
            // The coded frame's magenta border lies outside the picture.
            int magenta = 0;
            // Magenta is strong blue and red with little green. A wrong crop offset would bring
            // such border pixels into the copy.
            for (size_t i = 0; i < bgra.size(); i += 4)
                magenta += bgra[i] > 200 && bgra[i + 1] < 60 && bgra[i + 2] > 200;
            EXPECT_EQ(magenta, 0) << clip << " frame " << frames;
        }
        // 120 frames at 24 a second make the 5 seconds checked above.
        EXPECT_EQ(frames, 120);
        stream.Rewind();
        ASSERT_TRUE(stream.NextFrame(end));
        EXPECT_NEAR(end, 1.0 / 24, 1e-6);
    }
}

TEST(TheoraStream, RefusesDataThatIsNoTheoraClip)
{
    try
    {
        VX::Video::TheoraStream stream(std::vector<unsigned char>(1000, 'x'), "Video/bad.ogv");
        // Reached only if the constructor did not throw.
        FAIL();
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string(e.what()).find("Video/bad.ogv"), std::string::npos);
    }
}
