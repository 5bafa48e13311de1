/*
 * Tests the kbf outline format end to end: WriteKbf lays an outline out as CR LF text, and
 * ReadKbf, ReadKbfBytes and ReadKbfInChunks rebuild it. The OutlineProperties helpers reset, copy
 * and stamp the properties block. Fixed byte strings pin the layout: a header, the properties as
 * counted strings ending in a guard line, the page count, one record per non-root page, then the
 * root record last. Every write stamps the outline it is given, so helpers copy the outline first
 * when a test must not see that. Read tests damage, truncate or chunk the sample bytes and check
 * both the result code and which fields survive.
 */
#include "KbfFormat.h"
#include "OutlineProperties.h"

#include "Exceptions.h"
#include "Streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

namespace {

// Each write copies this date into Modified and this user into SavedBy, so expected bytes can hold
// them word for word.
const KbfStamp FixedStamp{"8 December 2026 7:01 PM", "Anybody"};

// Root "Home" (empty body, state 1) with "Plan" (body a CR LF b, state 2) and
// "Ideas" (body with leading blanks and an empty line, state 9, expanded),
// which has the child "Sub One".
KbfOutline SampleOutline()
{
    KbfOutline outline;
    // The CR LF is counted out when written: 11 characters remain, plus the guard, giving the
    // count 12 seen below.
    outline.properties.Description = "Line1\r\nLine2";
    outline.properties.Created = "5 March 2024 10:15 AM";
    // Fields in order are body, title, parent, state and expand. Page 0 is the root, whose parent
    // and expand are not stored, and every other parent indexes an earlier page.
    outline.pages = {
        {"", "Home", -1, 1, 0},
        {"a\r\nb", "Plan", 0, 2, KbfNoChildren},
        {"  indented\r\n\r\nlast", "Ideas", 0, 9, KbfExpanded},
        {"", "Sub One", 2, 1, KbfNoChildren},
    };
    return outline;
}

// The sample as the format lays it out, byte by byte.
const std::string SampleHeaderAndProperties = "kbf\r\n01\r\n"
                                              "5\r\nxNone\r\n"
                                              "12\r\nxLine1\r\nLine2\r\n"
                                              "22\r\nx5 March 2024 10:15 AM\r\n"
                                              "24\r\nx8 December 2026 7:01 PM\r\n"
                                              "8\r\nxAnybody\r\n"
                                              "1\r\n"
                                              "xx\r\n";
// The count includes the root, so four pages give 4 although only three page records follow.
const std::string SampleCount = "4\r\n";
// A counted string is a count line, then an x guard and the text, then a line end. The count is
// the guard plus the text with CRs dropped, so "a\r\nb" gives 1 + 3 = 4 and the 16 LF-only bytes
// of the Ideas body give 17. Parent, state and expand follow; expand 0 is KbfNoChildren and 2 is
// KbfExpanded.
const std::string SamplePages = "4\r\nxa\r\nb\r\n5\r\nxPlan\r\n0\r\n2\r\n0\r\n"
                                "17\r\nx  indented\r\n\r\nlast\r\n6\r\nxIdeas\r\n0\r\n9\r\n2\r\n"
                                "1\r\nx\r\n8\r\nxSub One\r\n2\r\n1\r\n0\r\n";
// The root record comes last and carries only body, title and state.
const std::string SampleRoot = "1\r\nx\r\n5\r\nxHome\r\n1\r\n";
// 116 bytes of header and properties, 3 of count, 102 of page records and 19 of root give 240.
const std::string SampleBytes = SampleHeaderAndProperties + SampleCount + SamplePages + SampleRoot;

// Takes the outline by value because WriteKbf stamps the outline it writes, so the caller's
// Revisions stays as it was. Returns every byte the memory stream holds.
std::string Written(KbfOutline outline, const KbfStamp& stamp = FixedStamp)
{
    TMemoryStream stream;
    WriteKbf(stream, outline, stamp);
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

// Removes every CR, giving the LF-only text the reader returns for titles, properties and, with
// KbfLineEnds::Lf, bodies.
std::string WithoutCr(std::string text)
{
    std::erase(text, '\r');
    return text;
}


// Compares against the expected texts with CRs removed, since the reader drops them. The root's
// parent and expand are skipped because the root record stores neither, so they cannot come back
// from a file.
void ExpectSamePages(const KbfOutline& expected, const KbfOutline& actual)
{
    // ASSERT returns from the helper on a size mismatch, so the loop never indexes past the
    // shorter vector.
    ASSERT_EQ(expected.pages.size(), actual.pages.size());
    for (std::size_t i = 0; i < expected.pages.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i));
        EXPECT_EQ(WithoutCr(expected.pages[i].body), actual.pages[i].body);
        EXPECT_EQ(WithoutCr(expected.pages[i].title), actual.pages[i].title);
        EXPECT_EQ(expected.pages[i].state, actual.pages[i].state);
        if (i > 0) {
            EXPECT_EQ(expected.pages[i].parent, actual.pages[i].parent);
            EXPECT_EQ(expected.pages[i].expand, actual.pages[i].expand);
        }
    }
}

// Accepts the first limit bytes, then takes nothing more.
class FullDiskStream : public TMemoryStream {
public:
    explicit FullDiskStream(std::int64_t limit) : limit_(limit) {}
    std::int64_t Write(const void* buffer, std::int64_t count) override
    {
        // Size() is what has been kept so far; room clamps at zero, so once the limit is reached
        // every further Write keeps 0 bytes.
        const std::int64_t room = std::max<std::int64_t>(0, limit_ - Size());
        // Returns the shortened count, which is the short write WriteKbf is expected to notice.
        return TMemoryStream::Write(buffer, std::min(count, room));
    }

private:
    std::int64_t limit_;
};

// ---- OutlineProperties ----------------------------------------------------

TEST(OutlineProperties, ConstructionSetsTheDefaults)
{
    OutlineProperties properties;
    EXPECT_EQ("None", properties.Subject);
    EXPECT_EQ("None", properties.Description);
    // Created is only required to be non-empty; the test fixes no value for it.
    EXPECT_FALSE(properties.Created.empty());
    EXPECT_EQ("None", properties.Modified);
    EXPECT_EQ("None", properties.SavedBy);
    EXPECT_EQ("Unsaved", properties.Path);
    EXPECT_EQ(0, properties.FileChanged);
    EXPECT_EQ(0, properties.Revisions);
}

TEST(OutlineProperties, ResetPutsTheDefaultsBack)
{
    OutlineProperties properties;
    properties.Subject = "s";
    properties.Created = "long ago";
    properties.Path = "C:\\x.kbf";
    properties.FileChanged = 1;
    properties.Revisions = 7;
    ResetOutlineProperties(properties);
    EXPECT_EQ("None", properties.Subject);
    // Reset must replace Created, but the test does not fix its new value.
    EXPECT_NE("long ago", properties.Created);
    EXPECT_EQ("Unsaved", properties.Path);
    EXPECT_EQ(0, properties.FileChanged);
    EXPECT_EQ(0, properties.Revisions);
}

TEST(OutlineProperties, CopyTakesTheStringsAndRevisionsButNotTheChangedFlag)
{
    OutlineProperties source;
    source.Subject = "a";
    source.Description = "b";
    source.Created = "c";
    source.Modified = "d";
    source.SavedBy = "e";
    source.Path = "f";
    source.Revisions = 5;
    source.FileChanged = 1;
    OutlineProperties destination;
    destination.FileChanged = 0;
    // The six strings and Revisions are taken, while FileChanged keeps the destination's 0 despite
    // the source's 1.
    CopyOutlineProperties(destination, source);
    EXPECT_EQ("a", destination.Subject);
    EXPECT_EQ("b", destination.Description);
    EXPECT_EQ("c", destination.Created);
    EXPECT_EQ("d", destination.Modified);
    EXPECT_EQ("e", destination.SavedBy);
    EXPECT_EQ("f", destination.Path);
    EXPECT_EQ(5, destination.Revisions);
    EXPECT_EQ(0, destination.FileChanged);
}

TEST(OutlineProperties, EverySaveStampsDateUserAndRevision)
{
    KbfOutline outline = SampleOutline();
    TMemoryStream first;
    WriteKbf(first, outline, {"1 May 2026 9:00 AM", "Ann"});
    TMemoryStream second;
    // Both writes stamp the same outline object, so Revisions goes from 0 to 1 to 2 and the second
    // date and user replace the first.
    WriteKbf(second, outline, {"2 May 2026 9:30 AM", "Bob"});
    EXPECT_EQ(2, outline.properties.Revisions);
    EXPECT_EQ("2 May 2026 9:30 AM", outline.properties.Modified);
    EXPECT_EQ("Bob", outline.properties.SavedBy);

    KbfOutline read;
    // Rewinds so ReadKbf, which starts at the stream position, sees the header.
    second.SetPosition(0);
    ASSERT_EQ(KbfReadResult::Ok, ReadKbf(second, read));
    EXPECT_EQ(2, read.properties.Revisions);
    EXPECT_EQ("2 May 2026 9:30 AM", read.properties.Modified);
    EXPECT_EQ("Bob", read.properties.SavedBy);
    // Path and the changed flag never travel in the file.
    EXPECT_EQ("Unsaved", read.properties.Path);
    EXPECT_EQ(0, read.properties.FileChanged);
}

TEST(OutlineProperties, RevisionsStopAtTheTopInsteadOfWrapping)
{
    OutlineProperties properties;
    properties.Revisions = std::numeric_limits<std::int32_t>::max();
    // Stamping at INT32_MAX leaves the count there instead of wrapping to the minimum.
    StampOutlineProperties(properties, FixedStamp);
    EXPECT_EQ(std::numeric_limits<std::int32_t>::max(), properties.Revisions);
}

// ---- exact bytes ----------------------------------------------------------

TEST(KbfWrite, SampleOutlineGivesTheExactBytes)
{
    // Checking the size first makes a layout change show up as a plain length mismatch.
    EXPECT_EQ(240u, SampleBytes.size());
    EXPECT_EQ(SampleBytes, Written(SampleOutline()));
}

TEST(KbfWrite, BlanksAndHighAnsiBytesPassUnchanged)
{
    KbfOutline outline;
    outline.properties.Subject = "";
    outline.properties.Description = "";
    outline.properties.Created = "";
    outline.pages = {
        {"\r\n  x\r\ny", " Caf\xE9 \xAB\x80\xBB ", -1, 20, 0},
        {"\n", "", 0, 0, KbfNoChildren},
    };
    // Empty properties give count 1, the guard alone. The stamp's "1 Jan" has count 6 and "Z"
    // count 2. The root's body loses both CRs before counting (6 + 1 = 7) and its title has 10
    // bytes plus the guard.
    const std::string expected = "kbf\r\n01\r\n"
                                 "1\r\nx\r\n"
                                 "1\r\nx\r\n"
                                 "1\r\nx\r\n"
                                 "6\r\nx1 Jan\r\n"
                                 "2\r\nxZ\r\n"
                                 "-3\r\n"
                                 "xx\r\n"
                                 "2\r\n"
                                 "2\r\nx\r\n\r\n" // a body that is one line feed
                                 "1\r\nx\r\n"
                                 "0\r\n0\r\n0\r\n"
                                 "7\r\nx\r\n  x\r\ny\r\n" // CR dropped before counting
                                 "11\r\nx Caf\xE9 \xAB\x80\xBB \r\n"
                                 "20\r\n";
    // Written stamps once, so -4 goes out as -3; the revision number is written signed.
    outline.properties.Revisions = -4;
    EXPECT_EQ(expected, Written(outline, {"1 Jan", "Z"}));
}

// Keeps what it is given and the largest piece it was given at once.
class LargestWriteStream : public TMemoryStream {
public:
    std::int64_t Write(const void* buffer, std::int64_t count) override
    {
        // Records the largest count any single Write call was given before passing it on.
        largest = std::max(largest, count);
        return TMemoryStream::Write(buffer, count);
    }
    std::int64_t largest = 0;
};

TEST(KbfWrite, APageOfMegabytesGoesOutInBlocksAndReadsBackWhole)
{
    // A save must not need a second copy of a big page: a process that
    // shows one may have no room left for it.
    std::string body;
    // Lines of 77 to 83 letters plus CR LF, about 3 MB per body; each is more than ten times the
    // 256 KiB cap on a single write.
    for (int line = 0; body.size() < 3'000'000; ++line)
        body += std::string(77 + line % 7, static_cast<char>('A' + line % 26)) + "\r\n";
    KbfOutline outline;
    outline.pages = {{body, "Root", -1, 1, 0}, {body, "Big", 0, 1, KbfNoChildren}};
    LargestWriteStream stream;
    WriteKbf(stream, outline, {"1 Jan", "Z"});
    // No single Write may exceed 256 KiB, even though each body is one string.
    EXPECT_LE(stream.largest, 256 * 1024);
    stream.SetPosition(0);
    KbfOutline back;
    // CrLf mode puts a CR before every LF in bodies, so they compare equal to the CR LF originals.
    ASSERT_EQ(KbfReadResult::Ok, ReadKbf(stream, back, KbfLineEnds::CrLf));
    ASSERT_EQ(2u, back.pages.size());
    EXPECT_TRUE(back.pages[0].body == body);
    EXPECT_TRUE(back.pages[1].body == body);
}

TEST(KbfWrite, SingleItemsFollowTheLayout)
{
    TMemoryStream stream;
    // An empty string gives count 1 and a bare guard. "a\r\nb\n" is 4 bytes once the CR is
    // dropped, so count 5; each LF goes out as CR LF, then the closing line end. WriteKbfText
    // writes LFs as CR LF but adds no count, guard or closing line end.
    WriteCountedString(stream, "");
    WriteCountedString(stream, "a\r\nb\n");
    // The lowest int32, written in full with its sign.
    WriteKbfNumber(stream, -2147483647 - 1);
    WriteKbfText(stream, "p\r\nq\n");
    EXPECT_EQ("1\r\nx\r\n5\r\nxa\r\nb\r\n\r\n-2147483648\r\np\r\nq\r\n",
              std::string(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size())));
}

TEST(KbfWrite, RootOnlyOutlineHasNoPageRecords)
{
    KbfOutline outline;
    outline.properties.Created = "c";
    outline.pages = {{"b", "Home", -1, 3, 0}};
    // With a single page the count is 1 and the root record follows it directly.
    EXPECT_EQ("kbf\r\n01\r\n5\r\nxNone\r\n5\r\nxNone\r\n2\r\nxc\r\n24\r\nx8 December 2026 7:01 PM\r\n"
              "8\r\nxAnybody\r\n1\r\nxx\r\n1\r\n2\r\nxb\r\n5\r\nxHome\r\n3\r\n",
              Written(outline));
}

TEST(KbfWrite, RefusesOutlinesThatCouldNotBeReadBackBeforeWritingAnything)
{
    // Page 1 may only point at page 0: -1 is negative, 1 is itself and 2 is a later page. Each
    // must throw invalid_argument before any byte reaches the stream.
    for (std::int32_t parent : {-1, 1, 2}) {
        KbfOutline outline = SampleOutline();
        outline.pages[1].parent = parent;
        TMemoryStream stream;
        EXPECT_THROW(WriteKbf(stream, outline, FixedStamp), std::invalid_argument) << parent;
        EXPECT_EQ(0, stream.Size());
    }
    // An outline with no pages has no root and is refused the same way.
    KbfOutline empty;
    TMemoryStream stream;
    EXPECT_THROW(WriteKbf(stream, empty, FixedStamp), std::invalid_argument);
    EXPECT_EQ(0, stream.Size());
}

TEST(KbfWrite, AShortWriteThrowsAndTheStampStays)
{
    // Limits from 0 to 239 each make some Write short; 239 is one byte short of the 240-byte
    // sample. The stamp is already applied by then, so Revisions is 1 and SavedBy holds the
    // stamp's user even though the save failed.
    for (std::int64_t limit : {0, 5, 100, 239}) {
        KbfOutline outline = SampleOutline();
        FullDiskStream stream(limit);
        EXPECT_THROW(WriteKbf(stream, outline, FixedStamp), EWriteError) << limit;
        EXPECT_EQ(1, outline.properties.Revisions);
        EXPECT_EQ("Anybody", outline.properties.SavedBy);
    }
}

// A branch file is the same layout: the branch's top page as the root, its
// pages numbered from it, fresh properties stamped once.
TEST(KbfWrite, BranchFileOfIdeas)
{
    KbfOutline branch;
    branch.properties.Created = "now";
    // Bodies that are already LF-only get the same counts and CR LF bytes as the CR LF forms, 17
    // for the Ideas body.
    branch.pages = {
        {"  indented\n\nlast", "Ideas", -1, 9, 0},
        {"", "Sub One", 0, 1, KbfNoChildren},
    };
    EXPECT_EQ("kbf\r\n01\r\n5\r\nxNone\r\n5\r\nxNone\r\n4\r\nxnow\r\n4\r\nxnow\r\n8\r\nxAnybody\r\n1\r\nxx\r\n"
              "2\r\n1\r\nx\r\n8\r\nxSub One\r\n0\r\n1\r\n0\r\n17\r\nx  indented\r\n\r\nlast\r\n6\r\nxIdeas\r\n9\r\n",
              Written(branch, {"now", "Anybody"}));
}

// ---- reading --------------------------------------------------------------

TEST(KbfRead, SampleRebuildsEveryField)
{
    KbfOutline outline;
    // ReadKbfBytes reads from memory with LF line ends, so the Description's CR LF comes back as
    // LF.
    ASSERT_EQ(KbfReadResult::Ok, ReadKbfBytes(SampleBytes, outline));
    EXPECT_TRUE(outline.rootRecordRead);
    EXPECT_EQ("None", outline.properties.Subject);
    EXPECT_EQ("Line1\nLine2", outline.properties.Description);
    EXPECT_EQ("5 March 2024 10:15 AM", outline.properties.Created);
    EXPECT_EQ("8 December 2026 7:01 PM", outline.properties.Modified);
    EXPECT_EQ("Anybody", outline.properties.SavedBy);
    // The sample was stamped once, so it holds revision 1.
    EXPECT_EQ(1, outline.properties.Revisions);
    ExpectSamePages(SampleOutline(), outline);
    EXPECT_EQ("a\nb", outline.pages[1].body);
    EXPECT_EQ("  indented\n\nlast", outline.pages[2].body);
}

TEST(KbfRead, FromAStreamStartsAtItsPosition)
{
    TMemoryStream stream;
    stream.WriteBuffer("junk", 4);
    stream.WriteBuffer(SampleBytes.data(), static_cast<std::int64_t>(SampleBytes.size()));
    // Four junk bytes come before the file; setting the position past them shows the reader starts
    // where the stream stands, not at offset 0.
    stream.SetPosition(4);
    KbfOutline outline;
    ASSERT_EQ(KbfReadResult::Ok, ReadKbf(stream, outline));
    ExpectSamePages(SampleOutline(), outline);
}

TEST(KbfRead, ChunkedStreamReadsAsTheWholeText)
{
    // Chunk boundaries fall inside numbers, guards, bodies and CR LF pairs;
    // damaged and cut-off files must fail the same way as from memory.
    std::string strayCr = SampleBytes;
    // Puts two CRs between the guard and the body's first letter; the reader drops them before
    // counting.
    strayCr.insert(strayCr.find("xa\r\nb") + 1, "\r\r");
    // The sample, its LF-only form, stray CRs, no root record, the root title cut 9 bytes short, a
    // page count of 9 with only three records, and a Ctrl-Z before the root.
    const std::string inputs[] = {
        SampleBytes,
        WithoutCr(SampleBytes),
        strayCr,
        SampleHeaderAndProperties + SampleCount + SamplePages,
        SampleBytes.substr(0, SampleBytes.size() - 9),
        SampleHeaderAndProperties + "9\r\n" + SamplePages + SampleRoot,
        SampleHeaderAndProperties + SampleCount + SamplePages + "\x1a" + SampleRoot,
    };
    for (const std::string& bytes : inputs) {
        KbfOutline whole;
        // The whole-text read fixes the expected result and fields; every chunk size from 1 byte
        // to 1 MiB must match it.
        const KbfReadResult expected = ReadKbfBytes(bytes, whole);
        for (const std::size_t chunk : {1, 2, 3, 5, 64, 1 << 20}) {
            TMemoryStream stream;
            stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
            stream.SetPosition(0);
            KbfOutline chunked;
            EXPECT_EQ(expected, ReadKbfInChunks(stream, chunked, KbfLineEnds::Lf, chunk)) << chunk;
            ExpectSamePages(whole, chunked);
            EXPECT_EQ(whole.rootRecordRead, chunked.rootRecordRead);
            EXPECT_EQ(whole.properties.Description, chunked.properties.Description);
        }
    }
}

TEST(KbfRead, CrLfBodiesAreTheBodiesWithCrBeforeEveryLf)
{
    // Chunks of 1 and 4 bytes split CR LF pairs across reads, while 1 MiB reads the file at once.
    for (const std::size_t chunk : {1, 4, 1 << 20}) {
        TMemoryStream stream;
        stream.WriteBuffer(SampleBytes.data(), static_cast<std::int64_t>(SampleBytes.size()));
        stream.SetPosition(0);
        KbfOutline outline;
        ASSERT_EQ(KbfReadResult::Ok, ReadKbfInChunks(stream, outline, KbfLineEnds::CrLf, chunk));
        EXPECT_EQ("a\r\nb", outline.pages[1].body);
        EXPECT_EQ("  indented\r\n\r\nlast", outline.pages[2].body);
        // Titles and properties keep the file's LF.
        EXPECT_EQ("Line1\nLine2", outline.properties.Description);
    }
}

TEST(KbfRead, LineFeedOnlyFileReadsTheSame)
{
    KbfOutline crlf;
    KbfOutline lf;
    ASSERT_EQ(KbfReadResult::Ok, ReadKbfBytes(SampleBytes, crlf));
    ASSERT_EQ(KbfReadResult::Ok, ReadKbfBytes(WithoutCr(SampleBytes), lf));
    ExpectSamePages(crlf, lf);
    EXPECT_EQ(crlf.properties.Description, lf.properties.Description);
}

TEST(KbfRead, StrayCarriageReturnsAreDroppedBeforeCounting)
{
    std::string bytes = SampleBytes;
    // "4" CR LF "xa" CR LF "b": extra CRs inside the body change nothing.
    const std::size_t at = bytes.find("xa\r\nb");
    // Inserts after the guard x, so the bytes become x, CR, CR, a, and the count 4 still matches
    // "a\nb".
    bytes.insert(at + 1, "\r\r");
    KbfOutline outline;
    ASSERT_EQ(KbfReadResult::Ok, ReadKbfBytes(bytes, outline));
    EXPECT_EQ("a\nb", outline.pages[1].body);
}

TEST(KbfRead, StateNumbersAreKeptAsRead)
{
    // State is written and read as it stands and is not checked against a range, so the extremes
    // of int32 survive.
    KbfOutline outline = SampleOutline();
    outline.pages[0].state = 0;
    outline.pages[1].state = 20;
    outline.pages[2].state = std::numeric_limits<std::int32_t>::min();
    outline.pages[3].state = std::numeric_limits<std::int32_t>::max();
    KbfOutline read;
    ASSERT_EQ(KbfReadResult::Ok, ReadKbfBytes(Written(outline), read));
    ExpectSamePages(outline, read);
}

TEST(KbfRead, HeaderFaultsGiveTheirMessagesAndDefaults)
{
    struct Case {
        std::string bytes;
        KbfReadResult result;
    };
    // substr(9) drops the 9-byte header, so each case swaps only the header.
    const std::string rest = SampleBytes.substr(9);
    // A right magic with a version other than 01, even a bare 1, reads as newer. A wrong magic, a
    // space for the line end, empty input, a leading Ctrl-Z or an upper-case magic reads as not a
    // kbf file.
    const Case cases[] = {
        {"kbf\r\n02\r\n" + rest, KbfReadResult::NewerVersion},
        {"kbf\r\n1", KbfReadResult::NewerVersion},
        {"kbx\r\n01\r\n" + rest, KbfReadResult::NotKbfFile},
        {"kbf 01\r\n" + rest, KbfReadResult::NotKbfFile},
        {"", KbfReadResult::NotKbfFile},
        {"\x1A" + SampleBytes, KbfReadResult::NotKbfFile},
        {"KBF\r\n01\r\n" + rest, KbfReadResult::NotKbfFile},
    };
    for (const Case& c : cases) {
        KbfOutline outline;
        EXPECT_EQ(c.result, ReadKbfBytes(c.bytes, outline)) << c.bytes.substr(0, 12);
        // On every header fault the outline is the single default root, Untitled with state 1, and
        // the properties keep their defaults.
        ASSERT_EQ(1u, outline.pages.size());
        EXPECT_EQ("Untitled", outline.pages[0].title);
        EXPECT_EQ(1, outline.pages[0].state);
        EXPECT_EQ("None", outline.properties.Subject);
        EXPECT_FALSE(outline.rootRecordRead);
    }
}

TEST(KbfRead, DamagedPropertiesBlockIsCorrupted)
{
    // A guard line of "xy", a guard cut to x and a line end, a Subject count of INT32_MAX, one
    // that overflows int32, and letters after the revision number.
    std::string trailer = SampleBytes;
    trailer.replace(trailer.find("xx\r\n"), 2, "xy");
    std::string shortTrailer = SampleBytes;
    shortTrailer.replace(shortTrailer.find("xx\r\n"), 2, "x\n");
    std::string hugeCount = SampleBytes;
    hugeCount.replace(hugeCount.find("5\r\nxNone"), 1, "2147483647");
    std::string overflow = SampleBytes;
    overflow.replace(overflow.find("5\r\nxNone"), 1, "2147483648");
    std::string letters = SampleBytes;
    letters.replace(letters.find("1\r\nxx"), 1, "1a");
    for (const std::string& bytes : {trailer, shortTrailer, hugeCount, overflow, letters}) {
        KbfOutline outline;
        // A Corrupted result leaves the properties untouched and the outline at its single default
        // page.
        EXPECT_EQ(KbfReadResult::Corrupted, ReadKbfBytes(bytes, outline));
        EXPECT_EQ(1u, outline.pages.size());
        EXPECT_EQ("None", outline.properties.Subject);
    }
    EXPECT_STREQ("Input file is corrupted!", KbfReadMessage(KbfReadResult::Corrupted));
}

// Record i of the sample with one field replaced.
std::string SampleWithPageField(int page, int field, const std::string& value)
{
    // Works on the LF-only form so each line of the page records is one vector entry; the joined
    // result is LF-only too, which the reader accepts.
    std::string pages = WithoutCr(SamplePages);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = pages.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(pages.substr(start, end - start));
    }
    // Lines per record: body (count + text lines), title (2), parent, state, expand.
    const int bodyLines[] = {3, 4, 2};
    int line = 0;
    // Page numbers run from 1, matching each record's index in the outline.
    for (int p = 1; p < page; ++p) {
        line += bodyLines[p - 1] + 5;
    }
    line += bodyLines[page - 1] + 2 + field; // field 0 parent, 1 state, 2 expand
    lines[static_cast<std::size_t>(line)] = value;
    std::string joined;
    for (const std::string& l : lines) {
        joined += l + "\n";
    }
    return WithoutCr(SampleHeaderAndProperties + SampleCount) + joined + WithoutCr(SampleRoot);
}

TEST(KbfRead, SampleHelperChangesOnlyTheField)
{
    KbfOutline outline;
    // Page 3's parent moves from 2 to 1, still an earlier page, so the read stays Ok.
    ASSERT_EQ(KbfReadResult::Ok, ReadKbfBytes(SampleWithPageField(3, 0, "1"), outline));
    EXPECT_EQ(1, outline.pages[3].parent);
    EXPECT_EQ(KbfReadResult::Ok, ReadKbfBytes(SampleWithPageField(2, 2, "1"), outline));
    // An expand of 1 reads back as KbfCollapsed.
    EXPECT_EQ(KbfCollapsed, outline.pages[2].expand);
}

TEST(KbfRead, ParentsMustPointAtAPageAlreadyRead)
{
    struct Case {
        int page;
        std::string parent;
    };
    // A parent fails if negative, equal to its own index, later than it, at or above the page
    // count of 4, out of int32's low end on a later page, empty or not a number.
    const Case cases[] = {
        {1, "-1"}, {1, "1"},         {1, "2"}, {1, "4"}, // negative, self, forward, = C
        {3, "3"},  {3, "-2147483648"}, {2, "9"}, {2, ""},   {2, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.page) + " parent '" + c.parent + "'");
        KbfOutline outline;
        EXPECT_EQ(KbfReadResult::DamagedPages, ReadKbfBytes(SampleWithPageField(c.page, 0, c.parent), outline));
        // The pages before the bad record stay; the root keeps its defaults.
        ASSERT_EQ(static_cast<std::size_t>(c.page), outline.pages.size());
        EXPECT_EQ("Untitled", outline.pages[0].title);
        EXPECT_FALSE(outline.rootRecordRead);
        // The properties block is read in full before the page records, so the Description
        // survives a page failure.
        EXPECT_EQ("Line1\nLine2", outline.properties.Description);
    }
    EXPECT_STREQ("Error loading file!", KbfReadMessage(KbfReadResult::DamagedPages));
}

TEST(KbfRead, ExpandStateMustBeZeroOneOrTwo)
{
    // Values outside 0 to 2, a non-number and one past INT32_MAX each fail on page 2, leaving the
    // root and page 1.
    for (const char* expand : {"3", "-1", "x", "2147483648"}) {
        KbfOutline outline;
        EXPECT_EQ(KbfReadResult::DamagedPages, ReadKbfBytes(SampleWithPageField(2, 2, expand), outline)) << expand;
        EXPECT_EQ(2u, outline.pages.size());
    }
}

TEST(KbfRead, CountsLargerThanTheInputAreRefusedWithoutAllocating)
{
    std::string pageCount = SampleBytes;
    // The count's single digit sits at SampleHeaderAndProperties.size(), so this swaps just the
    // count.
    pageCount.replace(SampleHeaderAndProperties.size(), 1, "2147483647");
    KbfOutline outline;
    EXPECT_EQ(KbfReadResult::DamagedPages, ReadKbfBytes(pageCount, outline));
    EXPECT_EQ(1u, outline.pages.size());
    // A small capacity shows no room was reserved for the announced count.
    EXPECT_LT(outline.pages.capacity(), 1000u);

    // More records announced than bytes could hold, by one.
    std::string fiveRecords = SampleBytes;
    // After the new count line, only the 121 bytes of page records and root remain.
    fiveRecords.replace(SampleHeaderAndProperties.size(), 1, "40");
    EXPECT_EQ(KbfReadResult::DamagedPages, ReadKbfBytes(fiveRecords, outline));

    // None of these counts gives a readable set of records; each leaves only the root.
    for (const char* count : {"0", "-1", "", "99999999999"}) {
        std::string bytes = SampleBytes;
        bytes.replace(SampleHeaderAndProperties.size(), 1, count);
        EXPECT_EQ(KbfReadResult::DamagedPages, ReadKbfBytes(bytes, outline)) << count;
        EXPECT_EQ(1u, outline.pages.size());
    }

    std::string bodyLength = SampleBytes;
    // A body count of INT32_MAX is far more than the bytes left, and the read fails with only the
    // root kept.
    bodyLength.replace(bodyLength.find("4\r\nxa"), 1, "2147483647");
    EXPECT_EQ(KbfReadResult::DamagedPages, ReadKbfBytes(bodyLength, outline));
    EXPECT_EQ(1u, outline.pages.size());
}

TEST(KbfRead, MissingRootRecordLeavesTheRootDefaults)
{
    const std::string cut = SampleHeaderAndProperties + SampleCount + SamplePages;
    // After the last page record: nothing, white space only, a root body count of 0 (below the
    // guard's 1), a negative count, or letters. Each still reads Ok with the three pages kept and
    // the root at its defaults.
    for (const std::string& bytes : {cut, cut + "\r\n  ", cut + "0\r\nx\r\n", cut + "-5\r\n", cut + "zz"}) {
        KbfOutline outline;
        ASSERT_EQ(KbfReadResult::Ok, ReadKbfBytes(bytes, outline));
        EXPECT_FALSE(outline.rootRecordRead);
        ASSERT_EQ(4u, outline.pages.size());
        EXPECT_EQ("", outline.pages[0].body);
        EXPECT_EQ("Untitled", outline.pages[0].title);
        EXPECT_EQ(1, outline.pages[0].state);
        EXPECT_EQ("Sub One", outline.pages[3].title);
    }
}

TEST(KbfRead, RootOnlyFile)
{
    KbfOutline outline;
    outline.pages = {{"just\nme", "Home", -1, 4, 0}};
    KbfOutline read;
    // A root-only file has count 1 and no page records; the root record follows the count, so
    // rootRecordRead is true.
    ASSERT_EQ(KbfReadResult::Ok, ReadKbfBytes(Written(outline), read));
    ExpectSamePages(outline, read);
    EXPECT_TRUE(read.rootRecordRead);
}

// 0x1A where white space, a number or the header is expected ends the text,
// as a text-mode writer's padding; inside a counted string it is text.
TEST(KbfRead, CtrlZEndsTheTextOnlyBetweenItems)
{
    KbfOutline outline;
    ASSERT_EQ(KbfReadResult::Ok, ReadKbfBytes(SampleBytes + "\x1A", outline));
    ExpectSamePages(SampleOutline(), outline);
    // Bytes after a Ctrl-Z are never read, so trailing garbage changes nothing.
    ASSERT_EQ(KbfReadResult::Ok, ReadKbfBytes(SampleBytes + "\x1A" + "garbage", outline));
    ExpectSamePages(SampleOutline(), outline);

    // In place of the root record: the root keeps its defaults.
    ASSERT_EQ(KbfReadResult::Ok,
              ReadKbfBytes(SampleHeaderAndProperties + SampleCount + SamplePages + "\x1A" + SampleRoot, outline));
    EXPECT_FALSE(outline.rootRecordRead);
    EXPECT_EQ(4u, outline.pages.size());

    // Before a page record: the record is missing.
    EXPECT_EQ(KbfReadResult::DamagedPages,
              ReadKbfBytes(SampleHeaderAndProperties + SampleCount + "\x1A" + SamplePages + SampleRoot, outline));
    EXPECT_EQ(1u, outline.pages.size());

    // Inside a text it is kept.
    KbfOutline withCtrlZ = SampleOutline();
    // A Ctrl-Z in a body and as a whole title lies inside counted strings, so it is kept as text.
    withCtrlZ.pages[1].body = "before\x1A" "after";
    withCtrlZ.pages[2].title = "\x1A";
    ASSERT_EQ(KbfReadResult::Ok, ReadKbfBytes(Written(withCtrlZ), outline));
    ExpectSamePages(withCtrlZ, outline);
}

TEST(KbfRead, NulBytesInTextsRoundTrip)
{
    KbfOutline outline = SampleOutline();
    // Built with explicit lengths, since NULs would end a C string; NULs in a body and in the root
    // title must come back unchanged.
    outline.pages[1].body = std::string("a\0b\n\0", 5);
    outline.pages[0].title = std::string(1, '\0');
    KbfOutline read;
    ASSERT_EQ(KbfReadResult::Ok, ReadKbfBytes(Written(outline), read));
    ExpectSamePages(outline, read);
}

// Cutting the file anywhere never crashes or hangs and always leaves a usable
// root. Only cuts at the end of the page records (no root record) or in or
// after the root's final state line may succeed.
void SweepTruncations(const std::string& bytes, std::size_t rootStart, std::size_t stateStart)
{
    const KbfOutline full = SampleOutline();
    // Every prefix length from 0 through the full size, inclusive.
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        KbfOutline outline;
        const KbfReadResult result = ReadKbfBytes(std::string_view(bytes).substr(0, cut), outline);
        // Even an empty prefix must leave at least the default root.
        ASSERT_FALSE(outline.pages.empty());
        EXPECT_LE(outline.pages.size(), full.pages.size());
        if (!outline.rootRecordRead) {
            EXPECT_EQ("Untitled", outline.pages[0].title);
            EXPECT_EQ(1, outline.pages[0].state);
        }
        if (result != KbfReadResult::Ok) {
            continue;
        }
        // The last record's expand digit is the byte before its line end.
        const bool rootMissing = cut >= rootStart - 3 && cut <= rootStart;
        EXPECT_TRUE(rootMissing || cut > stateStart);
        ASSERT_EQ(full.pages.size(), outline.pages.size());
        // The root record counts as read exactly when the cut lies past the root-less window.
        EXPECT_EQ(!rootMissing, outline.rootRecordRead);
        for (std::size_t i = 1; i < full.pages.size(); ++i) {
            EXPECT_EQ(WithoutCr(full.pages[i].body), outline.pages[i].body);
            EXPECT_EQ(full.pages[i].parent, outline.pages[i].parent);
        }
        if (!rootMissing) {
            EXPECT_EQ("Home", outline.pages[0].title);
        }
    }
}

TEST(KbfRead, EveryTruncationOfTheSampleFailsSafely)
{
    // 240 bytes with a 19-byte root put the root at 221 and its state digit at 237, three bytes
    // from the end.
    const std::size_t rootStart = SampleBytes.size() - SampleRoot.size();
    SweepTruncations(SampleBytes, rootStart, SampleBytes.size() - 3);
    const std::string lf = WithoutCr(SampleBytes);
    const std::size_t lfRootStart = lf.size() - WithoutCr(SampleRoot).size();
    // In the LF-only form the last expand digit is two bytes before the root.
    SweepTruncations(lf, lfRootStart + 1, lf.size() - 2);
}

// ---- round trips ----------------------------------------------------------

std::string RandomText(std::mt19937& random)
{
    // Blanks, LF, CR, NUL, Ctrl-Z and high bytes make random texts cover the special cases of
    // counting and line ends; the space appears twice so it is drawn more often.
    static const char alphabet[] = {' ', ' ', '\n', '\r', '\0', '\x1A', 'x', 'a', 'Z', '0', '9', '-',
                                    '\t', '\xE9', '\x80', '\xFF', '\x7F', '.', 'K'};
    // Lengths from 0 include the empty text.
    std::uniform_int_distribution<int> length(0, 12);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(alphabet) - 1);
    std::string text;
    for (int n = length(random); n > 0; --n) {
        text += alphabet[pick(random)];
    }
    return text;
}

// A random tree in pre-order: each page's parent is the previous page or one
// of its ancestors.
KbfOutline RandomOutline(std::mt19937& random, int maxPages)
{
    KbfOutline outline;
    outline.properties.Subject = RandomText(random);
    outline.properties.Description = RandomText(random);
    outline.properties.Created = RandomText(random);
    outline.properties.Revisions = static_cast<std::int32_t>(random() % 1000);
    std::uniform_int_distribution<int> pages(1, maxPages);
    // State spans all of int32, since the reader keeps state as read.
    std::uniform_int_distribution<std::int32_t> state(std::numeric_limits<std::int32_t>::min(),
                                                      std::numeric_limits<std::int32_t>::max());
    const int count = pages(random);
    outline.pages.push_back({RandomText(random), RandomText(random), -1, state(random), 0});
    std::vector<std::int32_t> chain{0}; // ancestors of the last page, and it
    for (int i = 1; i < count; ++i) {
        // Keeps a random prefix of at least the root, so the new page's parent is the previous
        // page or one of its ancestors and the order stays pre-order.
        chain.resize(1 + random() % chain.size());
        outline.pages.push_back({RandomText(random), RandomText(random), chain.back(), state(random),
                                 static_cast<std::int32_t>(random() % 3)});
        // The new page becomes the end of the chain for the next draw.
        chain.push_back(i);
    }
    return outline;
}

TEST(KbfRoundTrip, RandomOutlinesComeBackWithLineFeedOnlyTexts)
{
    // A fixed seed makes every run draw the same 300 outlines.
    std::mt19937 random(6);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        KbfOutline outline = RandomOutline(random, 40);
        const std::string bytes = Written(outline);
        KbfOutline read;
        ASSERT_EQ(KbfReadResult::Ok, ReadKbfBytes(bytes, read));
        EXPECT_TRUE(read.rootRecordRead);
        ExpectSamePages(outline, read);
        EXPECT_EQ(WithoutCr(outline.properties.Subject), read.properties.Subject);
        EXPECT_EQ(WithoutCr(outline.properties.Description), read.properties.Description);
        EXPECT_EQ(WithoutCr(outline.properties.Created), read.properties.Created);
        // Written stamped a copy once, so the file holds one more revision than the outline.
        EXPECT_EQ(outline.properties.Revisions + 1, read.properties.Revisions);
        // Writing what was read gives the same bytes: the format is stable.
        read.properties.Revisions -= 1;
        // Undoing the +1 lets the fresh stamp in Written give the same revision. The read texts
        // are LF-only, yet the bytes match because the writer drops CRs before counting and
        // writing anyway.
        EXPECT_EQ(bytes, Written(read));
    }
}

TEST(KbfRoundTrip, DeepChainAndManyPages)
{
    KbfOutline chain;
    chain.pages.push_back({"", "root", -1, 1, 0});
    for (std::int32_t i = 1; i <= 300; ++i) {
        std::string title(1, 't');
        title += std::to_string(i);
        // Each page is a child of the one before, 300 levels deep; all but the last are expanded,
        // and the last has no children.
        chain.pages.push_back({"b", title, i - 1, 1, i == 300 ? KbfNoChildren : KbfExpanded});
    }
    KbfOutline read;
    ASSERT_EQ(KbfReadResult::Ok, ReadKbfBytes(Written(chain), read));
    ExpectSamePages(chain, read);

    KbfOutline flat;
    flat.pages.push_back({"", "root", -1, 1, 0});
    // 65535 pages, all direct children of the root, with empty texts and expand 0.
    for (int i = 1; i < 65535; ++i) {
        flat.pages.push_back({"", "", 0, 0, 0});
    }
    ASSERT_EQ(KbfReadResult::Ok, ReadKbfBytes(Written(flat), read));
    EXPECT_EQ(65535u, read.pages.size());
}

TEST(KbfReadMessages, ExactTexts)
{
    // Ok maps to the empty text, and each failure has its own fixed message.
    EXPECT_STREQ("", KbfReadMessage(KbfReadResult::Ok));
    EXPECT_STREQ("Cannot open input file!", KbfReadMessage(KbfReadResult::CannotOpen));
    EXPECT_STREQ("This file requires newer version of Quillo! Please visit our web site for newer version download!",
                 KbfReadMessage(KbfReadResult::NewerVersion));
    EXPECT_STREQ("Input file is not Quillo .kbf file!", KbfReadMessage(KbfReadResult::NotKbfFile));
    EXPECT_STREQ("Input file is corrupted!", KbfReadMessage(KbfReadResult::Corrupted));
    EXPECT_STREQ("Error loading file!", KbfReadMessage(KbfReadResult::DamagedPages));
}

} // namespace
