// The DOS file services: one data directory, names without regard to case, nothing outside it.
#include "Harness.h"

#include <gtest/gtest.h>

namespace blx {
namespace {

std::vector<uint8_t> Bytes(const std::string& s)
{
    return {s.begin(), s.end()};
}

TEST(Dos, NamesMatchWithoutRegardToCase)
{
    test::TestMachine m;
    m.WriteFile("PAL.HOK", "abc");
    const auto read = m.pc.Files().Read("pal.hok");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, Bytes("abc"));
    EXPECT_TRUE(m.pc.Files().Exists("Pal.Hok"));
    EXPECT_FALSE(m.pc.Files().Read("other.hok"));
}

TEST(Dos, NamesThatWouldLeaveTheDirectoryAreRefused)
{
    test::TestMachine m;
    for (const char* name : {"../x", "a/b", "/etc/passwd", "C:x", "..\\x", ".", "..", ""}) {
        try {
            m.pc.Files().Read(name);
            ADD_FAILURE() << "read " << name;
        } catch (const Fatal& f) {
            EXPECT_EQ(std::string(f.what()), std::string("Bad file name: ") + name);
        }
        EXPECT_THROW(m.pc.Files().Write(name, Bytes("x")), Fatal) << name;
    }
}

TEST(Dos, WriteReplacesTheFileOfThatNameWhole)
{
    test::TestMachine m;
    m.WriteFile("HISCRS.PNT", "old contents that are longer");
    m.pc.Files().Write("hiscrs.pnt", Bytes("new"));
    EXPECT_EQ(*m.pc.Files().Read("HISCRS.PNT"), Bytes("new"));
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(m.dir))
        files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1) << "no second file by case, no temporary file left";
}

TEST(Dos, CreateIfMissingMakesAnEmptyFileAndKeepsAnExistingOne)
{
    test::TestMachine m;
    m.pc.Files().CreateIfMissing("new.hok");
    EXPECT_EQ(std::filesystem::file_size(m.dir / "new.hok"), 0u);
    m.WriteFile("OLD.HOK", "keep");
    m.pc.Files().CreateIfMissing("old.hok");
    EXPECT_EQ(*m.pc.Files().Read("old.hok"), Bytes("keep"));
}

TEST(Dos, AFileFromElsewhereIsServedUnderItsName)
{
    const auto other = test::FreshFolder();
    std::ofstream(other / "look.hok") << "palette";
    MachineConfig config;
    config.extraFiles.push_back(other / "look.hok");
    test::TestMachine m(config);
    EXPECT_EQ(*m.pc.Files().Read("LOOK.HOK"), Bytes("palette"));
    std::filesystem::remove_all(other);
}

} // namespace
} // namespace blx
