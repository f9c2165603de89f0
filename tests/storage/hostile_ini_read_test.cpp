// Files that other INI readers are known to stumble on: lines longer than any buffer, no end
// on the last line, lone CRs and mixed line ends, odd blanks around names, values of ten
// thousand characters, byte-order marks, repeated sections and NUL bytes. Each reads as the
// store's layout says.

#include <gtest/gtest.h>

#include <string>

#include "IniReadCase.h"
#include "TableCase.h"

namespace tarvelo::test {
namespace {

using namespace std::string_literals;
using tarvelo::test::PrintTo;  // the tables' cases print by their names

const std::string kLong(20000, 'c');
const std::string kTenThousand(10000, 'v');

INSTANTIATE_TEST_SUITE_P(
    HostileFiles, IniReadTest,
    testing::Values(
        // Long lines and no final line end.
        IniReadCase{"KeyAfterALongLine", "[S]\r\n;" + kLong + "\r\nK=1\r\n", "S", "K", "1"},
        IniReadCase{"LongKeyName", "[S]\r\n" + kLong + "=v\r\n", "S", kLong, "v"},
        IniReadCase{"LongSectionName", "[" + kLong + "]\r\nK=v", kLong, "K", "v"},
        IniReadCase{"LongLastLineWithoutEndIsCut", "[S]\r\nK=" + kLong, "S", "K",
                    kLong.substr(0, 2047)},
        IniReadCase{"KeyWithoutValueAtTheVeryEnd", "[S]\r\nK=", "S", "K", ""},
        // Lone CRs and odd blanks around names.
        IniReadCase{"CrOnlyWithBlanksAroundTheKey", "[S]\r  K \t=  v  \r", "S", "K", "v"},
        IniReadCase{"TabsAroundTheSectionName", "\t[\t S \t]\rK=1", "S", "K", "1"},
        IniReadCase{"BlanksInsideNamesStay", "[My  Section]\rMy Key=1", "My  Section", "My Key",
                    "1"},
        IniReadCase{"BlanksInsideNamesMustMatch", "[My  Section]\rMy Key=1", "My Section", "My Key",
                    "<default>"},
        IniReadCase{"VerticalTabIsNoBlank", "[\vS]\rK=1", "S", "K", "<default>"},
        IniReadCase{"NoBreakSpaceIsNoBlank", "[S]\r\xA0K=1", "S", "K", "<default>"},
        IniReadCase{"LineOfBlanksIsSkipped", "[S]\r \t \rK=1", "S", "K", "1"},
        // Ten thousand characters and mixed line ends.
        IniReadCase{"TenThousandCharactersAreCut", "[S]\r\nK=" + kTenThousand + "\r\n", "S", "K",
                    kTenThousand.substr(0, 2047)},
        IniReadCase{"QuotesGoBeforeTheCut", "[S]\r\nK=\"" + kTenThousand + "\"", "S", "K",
                    kTenThousand.substr(0, 2047)},
        IniReadCase{"KeyAfterTenThousandCharacters", "[S]\r\nK=" + kTenThousand + "\nJ=2", "S", "J",
                    "2"},
        IniReadCase{"EveryLineEndInOneFile", "[S]\r\nA=1\nB=2\rC=3\r\nD=4", "S", "C", "3"},
        IniReadCase{"LfThenCrAreTwoEnds", "[S]\n\rK=1\n\r", "S", "K", "1"},
        IniReadCase{"CrThenCrLfAreTwoEnds", "[S]\r\r\nK=1\r\r\n", "S", "K", "1"},
        // Byte-order marks.
        IniReadCase{"MarkThenBlanksThenSection", "\xEF\xBB\xBF  [S]\r\nK=1", "S", "K", "1"},
        IniReadCase{"MarkThenAKeyBeforeAnySection", "\xEF\xBB\xBFK=1\r\n[S]\r\nJ=2", "S", "K",
                    "<default>"},
        IniReadCase{"MarkInsideTheFileIsPartOfTheName", "[S]\r\n\xEF\xBB\xBFK=1", "S", "K",
                    "<default>"},
        IniReadCase{"Utf16MarkIsNotSkipped", "\xFF\xFE[\0S\0]\0\r\0\n\0K\0=\0001\0"s, "S", "K",
                    "<default>"},
        // Repeated sections.
        IniReadCase{"RepeatedSectionSpelledOtherwiseIsNotRead",
                    "[S]\r\nK=1\r\n[ s ]\r\nK=2\r\nJ=3\r\n", "S", "J", "<default>"},
        IniReadCase{"RepeatedSectionDoesNotFillAnEmptyFirst", "[S]\r\n;\r\n[S]\r\nK=1\r\n", "S",
                    "K", "<default>"},
        // NUL bytes.
        IniReadCase{"NulInAKeyName", "[S]\r\nK\0=1\r\n"s, "S", "K", "<default>"},
        IniReadCase{"NulInASectionName", "[S\0]\r\nK=1\r\n"s, "S", "K", "<default>"},
        IniReadCase{"LineOfNulsIsSkipped", "[S]\r\n\0\0\0\r\nK=1\r\n"s, "S", "K", "1"},
        IniReadCase{"NulBeforeTheValueLeavesItEmpty", "[S]\r\nK= \0x\r\n"s, "S", "K", ""},
        IniReadCase{"NulFirstIsNoSectionLine", "\0[S]\r\nK=1\r\n"s, "S", "K", "<default>"}),
    ByCaseName);

}  // namespace
}  // namespace tarvelo::test
