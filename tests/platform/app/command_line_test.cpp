/*
 * Hands argument lists to CommandLine::Parse and checks either the fields it fills or the error
 * text it returns. One test parses a list that must be accepted and then an empty one, which shows
 * the defaults; the other runs a table of lists that must be refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/CommandLine.h"

using Sexy::CommandLine;

TEST(CommandLine, ReadsEverySwitchInBothForms) {
    CommandLine line;
    std::string error;
    ASSERT_TRUE(line.Parse({"--headless", "--frames", "40", "--screenshot", "end.png", "--screenshot=a@b.png@12",
                            "--input=in.txt", "--audio-out", "run.wav", "--fullscreen", "--windowed", "--root", "/opt/velmora"},
                           error))
        << error;
    EXPECT_TRUE(line.mHeadless);
    EXPECT_EQ(line.mFrames, 40);
    ASSERT_EQ(line.mScreenshots.size(), 2u);
    EXPECT_EQ(line.mScreenshots[0].mFile, "end.png");
    EXPECT_EQ(line.mScreenshots[0].mFrame, 0);
    EXPECT_EQ(line.mScreenshots[1].mFile, "a@b.png");
    EXPECT_EQ(line.mScreenshots[1].mFrame, 12);
    EXPECT_EQ(line.mInputFile, "in.txt");
    EXPECT_EQ(line.mAudioOut, "run.wav");
    EXPECT_EQ(line.mWindowed, 1);   // the last of the two counts
    EXPECT_EQ(line.mRoot, "/opt/velmora");

    CommandLine empty;
    ASSERT_TRUE(empty.Parse({}, error));
    EXPECT_FALSE(empty.mHeadless);
    EXPECT_EQ(empty.mFrames, 0);
    // -1 tells that neither --windowed nor --fullscreen was given.
    EXPECT_EQ(empty.mWindowed, -1);
}

TEST(CommandLine, RejectsWhatItCannotRead) {
    struct Case {
        std::vector<std::string> args;
        const char* message_part;
    };
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "at least 1, not '0'"},
        {{"--frames=12x"}, "not '12x'"},
        {{"--screenshot", "shot.png@"}, "FILE@N"},
        {{"--screenshot", "@5"}, "FILE@N"},
        {{"--root="}, "--root needs a value"},
        {{"--audio-out"}, "--audio-out needs a value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--speed", "2"}, "unknown argument '--speed'"},
        {{"level.xml"}, "unknown argument 'level.xml'"},
    };
    for (const Case& c : cases) {
        CommandLine line;
        std::string error;
        EXPECT_FALSE(line.Parse(c.args, error)) << c.args[0];
        // Only a fragment is matched, so the rest of the wording may change freely.
        EXPECT_NE(error.find(c.message_part), std::string::npos) << error;
    }
}
