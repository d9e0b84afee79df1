// The generator, fixed-point probabilities, the counting source, the
// random-data file, the time-based seed and the CPU clocks.
#include <fcntl.h>
#include <sys/times.h>
#include <unistd.h>

#include <random>
#include <string>

#include "ubcsat_test_util.hh"

namespace {

using namespace ubcsat;
using namespace ubcsat_test;

// Tests the random number layer: the built-in generator against std::mt19937, the fixed-point
// probability conversions, the call-counting source, replay of a random-data file and its fatal
// exits, the time-based seed, and the CPU, run and total clocks. Most tests set shared globals
// such as mti, sFilenameRandomData, bUseSystemTime or the clock stamps directly before calling, so
// each test sets up the state it reads. Death tests run the fatal paths in a child process and
// match the exact message and exit code.
TEST(UbcsatRandom, GeneratorFollowsTheReferenceSequence) {
    mersenne::mti = mersenne::N + 1;  // never seeded: seeds with 5489 on the first draw
    EXPECT_EQ(mersenne::genrand_int32(), 3499211612u);
    mersenne::init_genrand(5489);
    EXPECT_EQ(mersenne::genrand_int32(), 3499211612u);
    // Covers the default seed, zero and the largest 32-bit value, 2000 draws each against the
    // standard generator.
    for (uint32_t seed : {5489u, 0u, 12345u, 4294967295u}) {
        mersenne::init_genrand(seed);
        std::mt19937 ref(seed);
        for (int k = 0; k < 2000; k++) ASSERT_EQ(mersenne::genrand_int32(), ref()) << seed << " " << k;
    }
    mersenne::init_genrand(7);
    std::mt19937 ref(7);
    // Each helper is checked against the matching transform of the next reference draw, in order,
    // so the calls must stay in this sequence.
    EXPECT_EQ(uint32_t(mersenne::genrand_int31()), ref() >> 1);
    EXPECT_DOUBLE_EQ(mersenne::genrand_real1(), ref() / 4294967295.0);
    EXPECT_DOUBLE_EQ(mersenne::genrand_real2(), ref() / 4294967296.0);
    EXPECT_DOUBLE_EQ(mersenne::genrand_real3(), (ref() + 0.5) / 4294967296.0);
    // res53 takes two draws: the top 27 bits and top 26 bits, combined into a 53-bit fraction.
    uint32_t a = ref() >> 5, b = ref() >> 6;
    EXPECT_DOUBLE_EQ(mersenne::genrand_res53(), (a * 67108864.0 + b) / 9007199254740992.0);
}

TEST(UbcsatRandom, FixedPointProbabilities) {
    struct Case {
        double x;
        uint32_t p;
    } cases[] = {{1.0, 4294967295u}, {0.5, 2147483647u}, {0.0, 0u}, {0.25, 1073741823u}};
    for (const Case& c : cases) EXPECT_EQ(FloatToProb(c.x), c.p) << c.x;
    // Inverting the probability of 0.01 returns 100, and of 0.5 returns 2.
    EXPECT_EQ(ProbToInvInt(FloatToProb(0.01)), 100u);
    EXPECT_EQ(ProbToInvInt(FloatToProb(0.5)), 2u);
    EXPECT_NEAR(ProbToFloat(4294967295u), 1.0, 1e-12);
    EXPECT_NEAR(ProbToFloat(FloatToProb(0.7)), 0.7, 1e-9);
}

TEST(UbcsatRandom, CountingSourceAndDraws) {
    RandomSeed(1);
    SetupCountRandom();
    InitCountRandom();
    EXPECT_FALSE(RandomProb(0));
    EXPECT_EQ(iNumRandomCalls, 0u);  // a probability of 0 draws nothing
    // A probability of 1 still draws once per call, so the count reaches 100.
    for (int k = 0; k < 100; k++) EXPECT_TRUE(RandomProb(FloatToProb(1.0)));
    EXPECT_EQ(iNumRandomCalls, 100u);
    for (int k = 0; k < 100; k++) {
        EXPECT_LT(RandomInt(7), 7u);
        double f = RandomFloat();
        EXPECT_GE(f, 0.0);
        EXPECT_LE(f, 1.0);
    }
    // Each loop pass makes two counted draws, one for RandomInt and one for RandomFloat, adding
    // 200.
    EXPECT_EQ(iNumRandomCalls, 300u);
    InitCountRandom();
    EXPECT_EQ(iNumRandomCalls, 0u);

    // The counted source draws the same numbers as the generator itself.
    RandomSeed(99);
    // After RandomSeed(99) the counted source must match a freshly seeded generator draw for draw.
    uint32_t counted[3] = {RandomMax(), RandomMax(), RandomMax()};
    mersenne::init_genrand(99);
    for (uint32_t v : counted) EXPECT_EQ(v, mersenne::genrand_int32());
}

// Points the random-data source at a file with the given bytes.
std::string RandomFile(const char* tag, const std::string& bytes) {
    std::string path = TempPath(tag);
    WriteFile(path, bytes);
    SetString(&sFilenameRandomData, path.c_str());
    return path;
}

TEST(UbcsatRandomFile, SmallFileIsReplayedFromMemory) {
    SetupUBCSAT();
    std::string path = RandomFile("rand6", std::string("\x01\x02\x03\x04\x05\x06", 6));
    CreateFileRandom();
    EXPECT_TRUE(bCycleData);
    EXPECT_EQ(iCycleDataLen, 6u);
    // Four bytes are taken per draw, first byte highest, wrapping over the six-byte cycle:
    // 01020304, 05060102, 03040506, then back to 01020304 after twelve bytes.
    EXPECT_EQ(RandomMax(), 0x01020304u);
    EXPECT_EQ(RandomMax(), 0x05060102u);
    EXPECT_EQ(RandomMax(), 0x03040506u);
    EXPECT_EQ(RandomMax(), 0x01020304u);
    RandomSeed(5489);  // seeding does not bring the generator back
    EXPECT_EQ(RandomMax(), 0x05060102u);
    CloseFileRandom();
    // Closing the file also clears the handle.
    EXPECT_EQ(filRandomData, nullptr);
    remove(path.c_str());
}

TEST(UbcsatRandomFile, LargeFileIsReadAgainFromItsStart) {
    SetupUBCSAT();
    // Two bytes more than one buffer forces the file to be read in pieces rather than cycled from
    // memory.
    std::string bytes(RANDOMBUFFERSIZE + 2, '\0');
    for (size_t k = 0; k < bytes.size(); k++) bytes[k] = char(k * 7 + 3);
    std::string path = RandomFile("randbig", bytes);
    CreateFileRandom();
    EXPECT_FALSE(bCycleData);
    uint32_t last = 0;
    // Draining exactly one buffer leaves the last word as bytes RANDOMBUFFERSIZE-4 up to
    // RANDOMBUFFERSIZE-1.
    for (uint32_t k = 0; k < RANDOMBUFFERSIZE / 4; k++) last = RandomMax();
    auto byte = [&](size_t k) { return uint32_t(static_cast<unsigned char>(bytes[k])); };
    size_t e = RANDOMBUFFERSIZE - 4;
    EXPECT_EQ(last, byte(e) << 24 | byte(e + 1) << 16 | byte(e + 2) << 8 | byte(e + 3));
    // The two bytes after the buffer, then the start of the reopened file.
    EXPECT_EQ(RandomMax(), byte(e + 4) << 24 | byte(e + 5) << 16 | byte(0) << 8 | byte(1));
    // After the reopen, the next word continues at byte 2 of the file.
    EXPECT_EQ(RandomMax(), byte(2) << 24 | byte(3) << 16 | byte(4) << 8 | byte(5));

    // A file of exactly one buffer fits and is replayed.
    std::string path2 = RandomFile("randexact", bytes.substr(0, RANDOMBUFFERSIZE));
    CreateFileRandom();
    EXPECT_TRUE(bCycleData);
    EXPECT_EQ(iCycleDataLen, RANDOMBUFFERSIZE);
    remove(path.c_str());
    remove(path2.c_str());
}

TEST(UbcsatRandomFileDeathTest, EmptyMissingAndNullFilesEndTheProcess) {
    SetupUBCSAT();
    std::string path = RandomFile("randempty", "");
    // An empty file cannot fill even one word, so creation exits with code 1.
    EXPECT_EXIT(CreateFileRandom(), ::testing::ExitedWithCode(1),
                "^Error! Unable to read from random data file\n$");
    SetString(&sFilenameRandomData, "");
    EXPECT_EXIT(CreateFileRandom(), ::testing::ExitedWithCode(1),
                "^Error! Unable to read from random data file\n$");
    SetString(&sFilenameRandomData, "null");
    EXPECT_EXIT(CreateFileRandom(), ::testing::ExitedWithCode(1), "^Fatal Error: Invalid use of null i/o\n$");
    SetString(&sFilenameRandomData, "/nonexistent/rand.bin");
    // A path that cannot be opened prints its message on standard output, so it is captured rather
    // than matched as a death message.
    EXPECT_EQ(StdoutOfFatal("randmissing_out", [&] { CreateFileRandom(); }),
              "Fatal Error: Invalid filename [/nonexistent/rand.bin] specified \n");
    remove(path.c_str());
}

TEST(UbcsatRandomFileDeathTest, FileEmptiedBeforeItIsReopened) {
    SetupUBCSAT();
    std::string path = RandomFile("randtrunc", std::string(RANDOMBUFFERSIZE + 4, 'a'));
    CreateFileRandom();
    ASSERT_FALSE(bCycleData);
    // The file is emptied after its first buffer was read, so the following draws still come from
    // memory.
    ASSERT_EQ(truncate(path.c_str(), 0), 0);
    // Bytes of 'a' are 0x61, so each word from the buffer is 0x61616161.
    for (uint32_t k = 0; k < RANDOMBUFFERSIZE / 4; k++) ASSERT_EQ(RandomMax(), 0x61616161u);
    // Bytes the stream had already buffered may still come first.
    EXPECT_EXIT(
        {
            for (int k = 0; k < 4; k++) RandomMax();
            exit(0);
        },
        ::testing::ExitedWithCode(1), "^Error! Unable to read from random data file\n$");
    remove(path.c_str());
}

TEST(UbcsatSeed, TimeBasedSeedStaysInRange) {
    for (int k = 0; k < 3; k++) {
        InitSeed();
        // The seconds are masked to 11 bits and the microseconds are below 1000000, so the seed is
        // at most 2047999999.
        EXPECT_LT(iSeed, 2047u * 1000000u + 1000000u);
        EXPECT_EQ(iSeed, (uint32_t(tv.tv_sec) & 2047u) * 1000000u + uint32_t(tv.tv_usec));
    }
}

// Spends at least the given CPU ticks in the kernel.
void BurnSystemTime(clock_t ticks) {
    int fd = open("/dev/zero", O_RDONLY);
    ASSERT_GE(fd, 0);
    // Reading large blocks from /dev/zero spends time in the kernel, which counts as system time.
    static char buf[1 << 20];
    struct tms t;
    times(&t);
    clock_t until = t.tms_stime + ticks;
    while (times(&t), t.tms_stime < until) ASSERT_GT(read(fd, buf, sizeof buf), 0);
    close(fd);
}

TEST(UbcsatClock, CpuTimeWithSystemTimeOnRequest) {
    double tick = 1.0 / double(sysconf(_SC_CLK_TCK));
    BurnSystemTime(5);
    struct tms t;
    times(&t);
    bUseSystemTime = false;
    double user = CurrentTime();
    EXPECT_EQ(user, fCurrentTimeStamp);
    // Two ticks of tolerance allow for time spent between the times call and CurrentTime.
    EXPECT_NEAR(user, double(t.tms_utime) * tick, 2 * tick);
    bUseSystemTime = true;
    double both = CurrentTime();
    // Five burned system ticks, less one for rounding, must show up once system time is included.
    EXPECT_GE(both - user, 4 * tick);
    EXPECT_NEAR(both, double(t.tms_utime + t.tms_stime) * tick, 2 * tick);
}

TEST(UbcsatClock, ElapsedNeverNegativeAndAbsoluteTotalClock) {
    // A start stamp far in the future makes the elapsed time negative, which is reported as 0.
    fStartRunTimeStamp = 1e9;
    EXPECT_EQ(RunTimeElapsed(), 0.0);
    StopRunClock();
    EXPECT_EQ(fRunTime, 0.0);
    EXPECT_EQ(TimeElapsed(1e9), 0.0);

    StartAbsoluteClock();
    fStartAbsoluteTimeStamp -= 5.0;  // as if the start-up took five seconds
    bUseAbsoluteTime = false;
    StartTotalClock();
    EXPECT_EQ(fStartTotalTimeStamp, fCurrentTimeStamp);
    // Without absolute time the total clock starts now, so the five seconds moved back are not
    // counted.
    EXPECT_LT(TotalTimeElapsed(), 5.0);
    bUseAbsoluteTime = true;
    StartTotalClock();
    // With absolute time the total clock starts at the absolute stamp, so the five seconds are
    // included.
    EXPECT_EQ(fStartTotalTimeStamp, fStartAbsoluteTimeStamp);
    StopTotalClock();
    EXPECT_GE(fTotalTime, 5.0);
    EXPECT_GE(AbsoluteTimeElapsed(), 5.0);
    StartRunClock();
    EXPECT_GE(RunTimeElapsed(), 0.0);
}

}  // namespace
