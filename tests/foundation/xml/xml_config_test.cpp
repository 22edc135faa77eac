/*
 * Checks the XML reader and writer through xml_config trees that are built by calls, parsed from
 * memory or read from files in a temporary folder. Most checks turn a tree into one line of text
 * with dump and compare it with a literal, while a log capture shows which errors were reported. A
 * tree with a file name can write itself back when it is destroyed, so the tests place trees in
 * inner blocks and look at the file, the log or the allocation counter after the block ends.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <string>
#include <sys/resource.h>

#include "foundation/resources/data_file.h"
#include "foundation/core/g_string.h"
#include "foundation/core/mem.h"
#include "foundation/xml/xml_config.h"
#include "tests/foundation/foundation_fixtures.h"
#include "platform/app/rt.h"

using fixtures::read_file;
using fixtures::temp_dir;
using fixtures::write_file;

namespace {

// The tree as one line: name(attribute=value,...)[children] per element, siblings side by side.
void dump_list(const xml_node_list* list, std::string& out) {
    // Goes depth first: an element's attributes come before its children, and the children are
    // appended by a recursive call. The attribute and child lists are used without a null test, so
    // a node must own both even when they are empty.
    for (const xml_node_link* link = list->head; link; link = link->next) {
        out += link->node->name->c_str();
        out += '(';
        for (const xml_attribute* a = link->node->attributes->head; a; a = a->next) {
            out += std::string(a->name->c_str()) + "=" + a->value->c_str();
            if (a->next)
                out += ',';
        }
        out += ')';
        // Brackets appear only around existing children, so "c()" is an element without any and
        // "r()[c()]" is one with a single child.
        if (link->node->children->head) {
            out += '[';
            dump_list(link->node->children, out);
            out += ']';
        }
        if (link->next)
            out += ' ';
    }
}

std::string dump(const xml_config& tree) {
    std::string out;
    dump_list(tree.get_top_level(), out);
    return out;
}

// The compact form without blanks around the equals sign. The writer puts blanks there, so a file
// that still starts with this text has not been rewritten by a tree.
const std::string header = "<?xml version=\"1.0\"?>";

// Files are stored plain here, so the fixtures on disk read as they are written; the flag and
// the log go back to a fresh program's state afterwards.
class xml_config_test : public ::testing::Test {
protected:
    void SetUp() override { coding_flag = 1; }
    void TearDown() override { coding_flag = 0; }

    std::string file(const char* name, const std::string& bytes) {
        const std::string path = m_dir / name;
        write_file(path, bytes);
        return path;
    }

    temp_dir m_dir;
    fixtures::log_capture m_log;
};

} // namespace

TEST_F(xml_config_test, WritesTheGameLayoutByteForByte) {
    // The old content shows that a write replaces the file and does not append to it.
    const std::string path = file("layout.xml", "old");
    {
        xml_config tree;
        xml_node_link* root = tree.create_node(nullptr, "root");
        tree.create_attribute(root, "a", "1");
        tree.create_attribute(root, "bcdef", "x");
        tree.create_node(root, "c");
        ASSERT_TRUE(tree.write(path.c_str()));
    }
    // Names are padded to 20 characters before " = ", so "a" is followed by 19 blanks of padding
    // and one more before the sign. A child is indented by one blank more than its parent, and its
    // attributes are not written when it has none.
    EXPECT_EQ(read_file(path), "<?xml version = \"1.0\" ?>\n\n"
                               "\n\n<root"
                               "\n     a                    = \"1\""
                               "\n     bcdef                = \"x\""
                               "\n\n <c"
                               "\n />"
                               "\n/>\n");

    // The 20-character name gets no padding and the 19-character one gets a single blank. A null
    // value is written like an empty one. The text from format_text lacks the line break that ends
    // a written file.
    xml_config tree;
    xml_node_link* profile = tree.create_node(nullptr, "p");
    tree.create_attribute(profile, "twenty_characters_ab", "");
    tree.create_attribute(profile, "nineteen_characters", nullptr);
    std::string text;
    ASSERT_TRUE(tree.format_text(text));
    EXPECT_EQ(text, "<?xml version = \"1.0\" ?>\n\n\n\n<p"
                    "\n     twenty_characters_ab = \"\""
                    "\n     nineteen_characters  = \"\""
                    "\n/>");
}

TEST_F(xml_config_test, WrittenTreesReadBackTheSame) {
    // Line breaks, a lone > and a lone / may stand inside a value. The pair "/>" may not, and the
    // writer refuses it in the failure test further down.
    const std::string deep_value = "two words\nand a line\r\nbreak, > and / alone";
    struct tree_case {
        const char* what;
        void (*build)(xml_config&, const std::string&);
        const char* expected;
    };
    // The build functions are lambdas without captures, as they must convert to plain function
    // pointers. The long value therefore reaches them as a parameter.
    const tree_case cases[] = {
        {"empty values and name widths",
         [](xml_config& t, const std::string&) {
             xml_node_link* r = t.create_node(nullptr, "root");
             t.create_attribute(r, "empty", "");
             t.create_attribute(r, "nineteen_characters", "19");
             t.create_attribute(r, "twenty_characters_ab", "20");
             t.create_attribute(r, "twenty_five_characters_ab", "25");
         },
         "root(empty=,nineteen_characters=19,twenty_characters_ab=20,twenty_five_characters_ab=25)"},
        {"depth three and siblings of one name",
         [](xml_config& t, const std::string& value) {
             xml_node_link* r = t.create_node(nullptr, "root");
             xml_node_link* g = t.create_node(r, "group");
             t.create_attribute(t.create_node(g, "w"), "v", value.c_str());
             t.create_node(g, "w");
             t.create_node(r, "group");
             t.create_node(nullptr, "second");
         },
         "root()[group()[w(v=two words\nand a line\r\nbreak, > and / alone) w()] group()] second()"},
        {"an empty tree", [](xml_config&, const std::string&) {}, ""},
    };
    for (const tree_case& c : cases) {
        const std::string path = m_dir / "round.xml";
        // Each tree is written and read under both values of the flag, so the stored form must not
        // affect what comes back. The flag has to be the same for the write and the read.
        for (uint8_t flag : {0, 1}) {
            coding_flag = flag;
            {
                xml_config tree;
                c.build(tree, deep_value);
                ASSERT_TRUE(tree.write(path.c_str())) << c.what;
            }
            xml_config back(path.c_str());
            EXPECT_TRUE(back.is_valid()) << c.what;
            EXPECT_EQ(dump(back), c.expected) << c.what;
        }
    }
    EXPECT_EQ(m_log.text(), "");
}

TEST_F(xml_config_test, HeaderAcceptedOnlyAsTheGameWritesIt) {
    struct header_case {
        std::string text;
        bool valid;
    };
    // Bytes before the first < are skipped, and blanks between the parts of the header are
    // allowed, but a tab or a line break is not. The first < must begin the header, so a doubled
    // one fails. A further attribute such as encoding, single quotes and another version are
    // refused too.
    const header_case cases[] = {
        {header + "<r/>", true},
        {"<?xml version = \"1.0\" ?>\n\n<r/>", true},
        {"\xEF\xBB\xBF" + header + "<r/>", true},
        {"any bytes first " + header + "<r/>", true},
        {"  <  ?xml   version=\"1.0\"?  ><r/>", true},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><r/>", false},
        {"<?xml\nversion=\"1.0\"?><r/>", false},
        {"<?xml\tversion=\"1.0\"?><r/>", false},
        {"<?xml version='1.0'?><r/>", false},
        {"<?xml version=\"1.1\"?><r/>", false},
        {"<<?xml version=\"1.0\"?><r/>", false},
        {"<r/>", false},
        {"<?xml vers", false},
        {"", false},
    };
    for (const header_case& c : cases) {
        fixtures::log_capture log;
        // The content comes from memory with an explicit length; "h.xml" is just the name that
        // appears in the error line, and no such file is opened.
        xml_config tree("h.xml", c.text.data(), int32_t(c.text.size()));
        EXPECT_EQ(tree.is_valid(), c.valid) << c.text;
        EXPECT_EQ(dump(tree), c.valid ? "r()" : "") << c.text;
        EXPECT_EQ(log.text(), c.valid ? "" : "ERROR: XML header invalid in file: h.xml\n") << c.text;
    }
}

TEST_F(xml_config_test, PathsFindTheFirstElementOfEachName) {
    // Two elements are named root. The search settles on the first and does not go back, so
    // "root/b" and "root/k/v" give null although the second root holds both.
    const std::string text = header +
        "<root a=\"1\" n=\"  -7\" p=\"+5\" x=\"12abc\" w=\"abc\" f=\"0.5\" g=\" -1.25e1\" h=\"3\"/>"
        "<root b=\"2\"><k v=\"deep\"><k v=\"deeper\"/></k></root>"
        "<other/>";
    xml_config tree("paths.xml", text.data(), int32_t(text.size()));
    ASSERT_TRUE(tree.is_valid());

    struct path_case {
        const char* path;
        const char* value;
    };
    // The part after the last slash names the attribute and the parts before it name nested
    // elements. Without a slash, the attribute is looked up in the first top-level element, so "a"
    // gives the same as "root/a". An empty part matches no element, which is why "/a" and
    // "root//a" fail.
    const path_case cases[] = {
        {"root/a", "1"},    {"a", "1"},        {"root/b", nullptr},   {"root/k/v", nullptr},
        {"other/a", nullptr}, {"missing/a", nullptr}, {"root/missing", nullptr}, {"/a", nullptr},
        {"root//a", nullptr}, {"", nullptr},  {nullptr, nullptr},
    };
    for (const path_case& c : cases) {
        const char* value = tree.get_string(c.path);
        // A std::string must not be made from a null pointer, so both sides turn null into
        // "(null)" before they are compared.
        EXPECT_EQ(value ? std::string(value) : "(null)", c.value ? c.value : "(null)") << (c.path ? c.path : "null");
    }
    EXPECT_EQ(tree.find_node("a"), tree.get_top_level()->head);
    // The trailing slash leaves the attribute part empty, so the whole path names an element.
    // "other/" gives the third and last top-level element.
    EXPECT_EQ(tree.find_node("root/"), tree.get_top_level()->head);
    EXPECT_EQ(tree.find_node("other/"), tree.get_top_level()->tail);

    struct number_case {
        const char* path;
        int as_int;
        float as_float;
    };
    // Leading blanks and a sign are accepted, and reading stops at the first character that does
    // not fit. " -1.25e1" is thus -1 as an int, which ends at the point, and -12.5 as a float.
    // Text without a number and a missing attribute both read as 0.
    const number_case numbers[] = {
        {"root/a", 1, 1.0f},   {"root/n", -7, -7.0f},  {"root/p", 5, 5.0f},      {"root/x", 12, 12.0f},
        {"root/w", 0, 0.0f},   {"root/f", 0, 0.5f},    {"root/g", -1, -12.5f},   {"root/h", 3, 3.0f},
        {"root/none", 0, 0.0f},
    };
    for (const char* locale : {"C", "Russian_Russia.1251", "English_United States.1252"}) {
        ASSERT_NE(rt::setlocale_ctype(locale), nullptr);
        // German number rules use a comma as the decimal sign, and "0.5" must still read as one
        // half under them. If the system lacks that locale the call returns null and the values
        // are checked under the numeric locale already set.
        const bool comma_locale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
        for (const number_case& c : numbers) {
            EXPECT_EQ(tree.get_int(c.path), c.as_int) << c.path << ' ' << locale;
            EXPECT_EQ(tree.get_float(c.path), c.as_float) << c.path << ' ' << locale << (comma_locale ? " de_DE" : "");
        }
        // The numeric locale belongs to the process, so it is put back before the next turn and
        // for later tests.
        std::setlocale(LC_NUMERIC, "C");
    }
    rt::setlocale_ctype("C");
}

TEST_F(xml_config_test, TheLaxReaderTakesWhatTheGameFilesHold) {
    struct lax_case {
        const char* what;
        std::string body;
        const char* tree;
        bool cut_short;   // the file ends inside an element: kept, with one line
    };
    // The reader looks for a few marks and takes the rest literally. In "<a>k="v"</a>" the > is
    // not skipped and becomes part of the attribute name, giving ">k". A comment contains no "/>"
    // or "</", so it opens an element that takes the following ones as children. The case with a
    // zero byte passes its length, 12 characters and the final zero, because the string would
    // otherwise end at the first zero; the escape uses three octal digits, so the 2 after it stays
    // a character.
    const lax_case cases[] = {
        {"closing names are not compared", "<a><b/></wrong><c/>", "a()[b()] c()", false},
        {"unclosed elements are kept", "<a x=\"1\"><b>", "a(x=1)[b()]", true},
        {"text that forms a pair is an attribute", "<a>k=\"v\"</a>", "a(>k=v)", false},
        {"and after a child too", "<a><b/> k = \"v\" </a>", "a(><>=v)[b()]", false},
        {"text between elements is dropped", "<a>some words</a><b/>", "a() b()", false},
        {"a comment is an element that stays open", "<!-- note --><a/>", "!--()[a()]", true},
        {"a tab belongs to the name", "<a\tb=\"1\"/>", "a\tb=\"1\"()", false},
        {"line breaks leave names", "<ro\not\n a\nb\r=\"v\"/>", "root(ab=v)", false},
        {"a line break does not end a name", "<root\na=\"1\"/>", "roota=\"1\"()", false},
        {"values are verbatim", "<a v=\"x > y\n z\" w = \"\"/>", "a(v=x > y\n z,w=)", false},
        {"what precedes the quote is ignored", "<a v= junk \"1\"/>", "a(v=1)", false},
        {"a blank ends the name at once", "< a/>", "()", false},
        {"zero bytes are dropped", std::string("<a v=\"1\0002\"/>", 13), "a(v=12)", false},
        {"a pair at the top level belongs to nothing", "k=\"v\"<a/>", "a()", false},
        {"a name the file ends in is no element", "<a/", "", true},
        {"a final open bracket", "<a/><", "a()", false},
    };
    for (const lax_case& c : cases) {
        const std::string text = header + c.body;
        // The capture collects the lines of all cases, so the length before the parse marks where
        // this case's lines begin.
        const size_t logged = m_log.text().size();
        xml_config tree("lax.xml", text.data(), int32_t(text.size()));
        EXPECT_EQ(m_log.text().substr(logged),
                  c.cut_short ? "ERROR: XML file ends inside an element (cut short?): lax.xml\n" : "")
            << c.what;
        // Even a file that ends inside an element counts as valid, unlike one with a bad header.
        EXPECT_TRUE(tree.is_valid()) << c.what;
        EXPECT_EQ(dump(tree), c.tree) << c.what;
    }
}

// A closing tag with no element open closes nothing: the rest of the file reads as if it were not
// there, with one error line for the file however many there are.
TEST_F(xml_config_test, ClosingTagsWithNothingOpenAreSkippedWithOneErrorLine) {
    struct stray_case {
        const char* what;
        std::string body;
        const char* tree;
    };
    // In the third case "<a/>" closes itself, so "</a>", "</b>" and the bare "/>" have nothing to
    // close. The element c after them still lands at the top level, and the three strays give one
    // line.
    const stray_case cases[] = {
        {"one appended to a file", "<root a=\"1\"><b c=\"2\"/></root></root>\n", "root(a=1)[b(c=2)]"},
        {"more closings than openings", "<a/></a><b/>", "a() b()"},
        {"several in a row", "<a/></a></b>/><c d=\"1\"/>", "a() c(d=1)"},
        {"a closing at the top", "/>", ""},
    };
    for (const stray_case& c : cases) {
        fixtures::log_capture log;
        const std::string text = header + c.body;
        xml_config tree("stray.xml", text.data(), int32_t(text.size()));
        EXPECT_TRUE(tree.is_valid()) << c.what;
        EXPECT_EQ(dump(tree), c.tree) << c.what;
        EXPECT_EQ(log.text(), "ERROR: XML closing tag without an open element ignored in file: stray.xml\n") << c.what;
    }
}

// Counts of numbered entries are held to the last entry present: gaps below it are walked, names
// a path would not find ("w_07", "w_1x") are no entries.
TEST_F(xml_config_test, CountsOfNumberedEntriesStopAtTheLastOnePresent) {
    // Among the elements w_0 and w_2 count, so the last number is 2 and the count is 3, with the
    // gap at 1 included. Among the attributes ps_3_x counts because an underscore follows its
    // number, while ps_5x does not, so the last number is 3 and the count is 4.
    const std::string text = header +
                             "<root qty=\"9\" few=\"2\" none=\"-4\" ps_qty=\"99\" ps_0=\"a\" ps_3_x=\"1\" ps_5x=\"2\">"
                             "<w_0/><w_2/><w_07/><w_1x/><other_9/></root>";
    struct count_case {
        const char* path;
        xml_config::numbered kind;
        const char* prefix;
        int count;
        bool logged;
    };
    // A count below the number of entries is kept as it is: "few" gives 2. A negative or missing
    // count gives 0 without an error line. With an empty prefix a name would have to begin with
    // its number; none does, so the result is 0.
    const count_case cases[] = {
        {"root/qty", xml_config::numbered::elements, "w_", 3, true},
        {"root/few", xml_config::numbered::elements, "w_", 2, false},
        {"root/none", xml_config::numbered::elements, "w_", 0, false},
        {"root/missing", xml_config::numbered::elements, "w_", 0, false},
        {"root/ps_qty", xml_config::numbered::attributes, "ps_", 4, true},
        {"root/qty", xml_config::numbered::elements, "", 0, true},
    };
    xml_config tree("count.xml", text.data(), int32_t(text.size()));
    for (const count_case& c : cases) {
        fixtures::log_capture log;
        EXPECT_EQ(tree.get_count(c.path, c.kind, c.prefix), c.count) << c.path << " " << c.prefix;
        EXPECT_EQ(!log.text().empty(), c.logged) << c.path << " " << c.prefix;
        if (c.logged) {
            // The line reports the count as it stands in the file, which get_int returns
            // unchanged, and then the reduced one.
            EXPECT_EQ(log.text(), "ERROR: XML count " + std::string(c.path) + " is " +
                                      std::to_string(tree.get_int(c.path)) +
                                      " in file: count.xml; reading up to the last entry present, " +
                                      std::to_string(c.count) + "\n");
        }
    }
}

// A value held to a range keeps what lies inside it; one outside (a missing one reads 0) is held
// to the nearer end with an error line naming the key and the file. A count held to entries
// found elsewhere follows the rule of the counts above.
TEST_F(xml_config_test, ValuesHeldToARangeNameTheKeyThatWasOutside) {
    const std::string text = header + "<root w=\"8\" huge=\"2147483647\" low=\"-2147483648\" qty=\"12\"/>";
    xml_config tree("range.xml", text.data(), int32_t(text.size()));
    struct range_case {
        const char* path;
        int held;
        const char* line;
    };
    // Both ends of the int range are used, so the check against 3 and 64 must compare the values
    // and not subtract them, which could overflow.
    const range_case cases[] = {
        {"root/w", 8, ""},
        {"root/huge", 64, "ERROR: XML value root/huge is 2147483647 in file: range.xml; 64 used\n"},
        {"root/low", 3, "ERROR: XML value root/low is -2147483648 in file: range.xml; 3 used\n"},
        {"root/missing", 3, "ERROR: XML value root/missing is 0 in file: range.xml; 3 used\n"},
    };
    for (const range_case& c : cases) {
        fixtures::log_capture log;
        EXPECT_EQ(tree.get_int_in(c.path, 3, 64), c.held) << c.path;
        EXPECT_EQ(log.text(), c.line) << c.path;
    }
    // One capture covers the three calls. The exact comparison below shows that the count reduced
    // from 12 to 5 is logged, while 12 within 20 entries and the negative count that becomes 0 are
    // not.
    fixtures::log_capture log;
    EXPECT_EQ(tree.get_count("root/qty", 5), 5);
    EXPECT_EQ(tree.get_count("root/qty", 20), 12);
    EXPECT_EQ(tree.get_count("root/low", 20), 0);
    EXPECT_EQ(log.text(), "ERROR: XML count root/qty is 12 in file: range.xml; reading up to the last entry present, 5\n");
}

TEST_F(xml_config_test, MalformedFilesGiveAnInvalidEmptyTreeAndAnErrorLine) {
    std::string noise;
    // The fixed start value yields the same bytes in each run, so a failure can be repeated. The
    // arithmetic is unsigned and wraps around without undefined behaviour.
    uint32_t state = 12345;
    for (int i = 0; i < 4096; ++i) {
        state = state * 214013 + 2531011;
        noise += char(state >> 16);
    }
    std::string deep, at_limit;
    // With 3000 open elements the text exceeds max_depth and is refused, while at_limit has
    // exactly max_depth of them and must still parse. The two together fix the limit to the
    // element.
    for (int i = 0; i < 3000; ++i)
        deep += "<a>";
    for (int i = 0; i < xml_config::max_depth; ++i)
        at_limit += "<a>";

    struct malformed_case {
        const char* what;
        std::string text;
        // Null means that no result is expected, an empty string that the tree is valid, and other
        // text is the error line without its prefix and file name.
        const char* error;
    };
    const malformed_case cases[] = {
        {"empty", "", "XML header invalid in file: "},
        {"truncated in the header", "<?xml version=\"1.", "XML header invalid in file: "},
        {"binary noise", noise, "XML header invalid in file: "},
        {"noise after a header", header + "<a>" + noise, nullptr},
        {"a final slash at the top", header + "<a/>/", ""},
        {"nested too deep", header + deep, "XML elements nested too deep in file: "},
        {"nested to the limit", header + at_limit, ""},
    };
    for (const malformed_case& c : cases) {
        fixtures::log_capture log;
        const uint32_t start = allocated_bytes;
        {
            xml_config tree("bad.xml", c.text.data(), int32_t(c.text.size()));
            if (!c.error)
                continue;   // noise may parse or not; it must only not crash
            const bool valid = *c.error == 0;
            EXPECT_EQ(tree.is_valid(), valid) << c.what;
            if (!valid) {
                EXPECT_EQ(dump(tree), "") << c.what;
                // The log is compared just for refused files, because the valid case nested to the
                // limit leaves its elements open and so gives a line of its own.
                EXPECT_EQ(log.text(), std::string("ERROR: ") + c.error + "bad.xml\n") << c.what;
            }
        }
        // Read after the block, when the tree is gone: a parse that stops half way must also give
        // back the nodes it had already made.
        EXPECT_EQ(allocated_bytes, start) << c.what;
    }
}

TEST_F(xml_config_test, ChangesOnlyReplaceWhatExistsAndMarkTheTree) {
    const std::string text = header + "<root a=\"1\"><sub/></root><second/>";
    // The path lies in the temporary folder because this tree is changed, and a changed valid tree
    // is written to its file when it is destroyed.
    const std::string path = m_dir / "changes.xml";
    xml_config tree(path.c_str(), text.data(), int32_t(text.size()));

    // Setting a value does not create what is missing, and a call that finds nothing leaves the
    // tree unmarked.
    tree.set_string("root/missing", "x");
    tree.set_string("nowhere/a", "x");
    EXPECT_FALSE(tree.is_changed());

    tree.add_attribute("root", "b");
    EXPECT_TRUE(tree.is_changed());
    // A new attribute starts with a single blank as its value, not with an empty one. This is why
    // k appears as "k= " in the dumps below.
    EXPECT_STREQ(tree.get_string("root/b"), " ");
    tree.set_int("root/b", -42);
    tree.set_float("root/a", 0.25f);
    EXPECT_EQ(tree.get_int("root/b"), -42);
    // Floats are written with nine decimals, so 0.25 becomes "0.250000000".
    EXPECT_STREQ(tree.get_string("root/a"), "0.250000000");
    tree.set_string("root/a", nullptr);
    EXPECT_STREQ(tree.get_string("root/a"), "");

    // The parent's path is given without a trailing slash; "root/" is refused, and so is an empty
    // name. An empty path puts y into the first top-level element, and an unknown path puts z at
    // the top level.
    EXPECT_NE(tree.add_node("root", "x"), nullptr);
    EXPECT_EQ(tree.add_node("root/", "x"), nullptr);
    EXPECT_EQ(tree.add_node("root", ""), nullptr);
    EXPECT_NE(tree.add_node("", "y"), nullptr);
    EXPECT_NE(tree.add_node("nowhere", "z"), nullptr);
    tree.add_attribute("root/x", "k");
    tree.add_attribute("root/x/", "k");
    tree.add_attribute("nowhere", "k");
    EXPECT_EQ(dump(tree), "root(a=,b=-42)[sub() x(k= ) y()] second() z()");

    tree.remove_attribute(tree.find_attribute(tree.find_node("root/"), "a"));
    tree.remove_node(tree.find_node("root/sub/"));
    tree.remove_node(nullptr);
    tree.remove_attribute(nullptr);
    EXPECT_EQ(dump(tree), "root(b=-42)[x(k= ) y()] second() z()");
    // Clearing removes the elements but keeps the file name and the change mark.
    tree.clear();
    EXPECT_EQ(dump(tree), "");
    EXPECT_TRUE(tree.is_changed());
    EXPECT_EQ(tree.get_name(), path);
}

TEST_F(xml_config_test, TheDestructorWritesBackOnlyAValidChangedTree) {
    const std::string kept = file("kept.xml", header + "<root a=\"1\"/>");
    const std::string changed = file("changed.xml", header + "<root a=\"1\"/>");
    const std::string unreadable = file("unreadable.xml", "not xml at all");
    { xml_config tree(kept.c_str()); }
    {
        xml_config tree(changed.c_str());
        tree.set_int("root/a", 2);
    }
    {
        xml_config tree(unreadable.c_str());
        EXPECT_FALSE(tree.is_valid());
        // These calls change a tree that failed to parse. The file must stay as it was, so a
        // change alone is not enough for a write.
        tree.add_node("", "root");
        tree.add_attribute("root", "a");
    }
    // The compact header is still there, while a write would have produced the wide layout.
    EXPECT_EQ(read_file(kept), header + "<root a=\"1\"/>");
    EXPECT_EQ(xml_config(changed.c_str()).get_int("root/a"), 2);
    EXPECT_EQ(read_file(unreadable), "not xml at all");
}

// A save writes the tree at once and says so; the tree is then written only when it changes
// again. A tree that was not read is never saved over its file.
TEST_F(xml_config_test, ASaveWritesAtOnceAndLeavesNothingForTheDestructor) {
    const std::string path = file("saved.xml", header + "<root a=\"1\"/>");
    const std::string unreadable = file("unreadable.xml", "not xml at all");
    {
        xml_config tree(path.c_str());
        tree.set_int("root/a", 2);
        EXPECT_TRUE(tree.save());
        EXPECT_FALSE(tree.is_changed());
        EXPECT_EQ(xml_config(path.c_str()).get_int("root/a"), 2);
        // The file is altered behind the tree's back after the save. If the destructor wrote once
        // more, the value would be 2 again and not 3.
        write_file(path, header + "<root a=\"3\"/>");
    }
    EXPECT_EQ(read_file(path), header + "<root a=\"3\"/>");
    {
        xml_config tree(unreadable.c_str());
        EXPECT_FALSE(tree.save());
    }
    EXPECT_EQ(read_file(unreadable), "not xml at all");
}

TEST_F(xml_config_test, ReadAndWriteFailuresAreLoggedAndLeaveTheOldFile) {
    const std::string missing = m_dir / "missing.xml";
    {
        xml_config tree(missing.c_str());
        EXPECT_FALSE(tree.is_valid());
        EXPECT_EQ(m_log.text(), "ERROR: Can't open XML '" + missing + "'\n");
    }

    const std::string path = file("level.xml", header + "<root a=\"1\"/>");
    struct unwritable_case {
        const char* what;
        const char* name;
        const char* value;
    };
    // The reader could not take these back unchanged: a blank ends a name and a quote ends a
    // value. The writer therefore refuses the whole tree and does not store it damaged.
    const unwritable_case cases[] = {
        {"an empty name", "", "v"},       {"a blank in a name", "a b", "v"}, {"a quote in a value", "a", "say \"hi\""},
        {"a tag in a value", "a", "<b>"}, {"a closing in a value", "a", "x/>"},
    };
    for (const unwritable_case& c : cases) {
        fixtures::log_capture log;
        {
            xml_config tree(path.c_str());
            ASSERT_TRUE(tree.is_valid());
            tree.create_attribute(tree.find_node("root/"), c.name, c.value);
            // Adding an attribute marks the tree as changed, so the destructor at the end of the
            // block attempts the write. The log and the file are checked after that.
            tree.add_attribute("root", "changed");
        }
        EXPECT_EQ(log.text(), "ERROR: Can't write xml file: " + path + "\r\n") << c.what;
        EXPECT_EQ(read_file(path), header + "<root a=\"1\"/>") << c.what;
    }

    fixtures::log_capture log;
    xml_config tree(path.c_str());
    const std::string nowhere = m_dir / "no/folder.xml";
    EXPECT_FALSE(tree.write(nowhere.c_str()));
    EXPECT_FALSE(tree.write(nullptr));
    // Two failed writes give one line, and that line names the file the tree was read from, not
    // the target of the write.
    EXPECT_EQ(log.text(), "ERROR: Can't open xml file for save: " + path + "\r\n");
}

// A full disk: the process may not make files larger than a few kilobytes, so the write of a big
// tree fails part-way.
TEST_F(xml_config_test, ASaveThatFailsHalfWayLeavesTheOldFileIntact) {
    const std::string old_text = header + "<root name=\"player\" score=\"1200\"/>";
    const std::string path = file("user.xml", old_text);

    xml_config tree(path.c_str());
    ASSERT_TRUE(tree.is_valid());
    // Each attribute takes 32 bytes in the file: a line break and 5 blanks, a name padded to 20, "
    // = " and a quoted digit. The 500 of them need 16000 bytes, well above the limit of 8192 set
    // below.
    for (int i = 0; i < 500; ++i)
        tree.create_attribute(tree.find_node("root/"), (std::string("completed_level_") + std::to_string(i)).c_str(), "1");
    tree.set_int("root/score", 5000);

    bool written = false;
    {
        // The limit applies to the whole process, so it is lifted at the end of this block, before
        // the checks and the second write.
        const fixtures::scoped_file_size_limit full_disk(8192);
        written = tree.write(path.c_str());
    }

    EXPECT_FALSE(written);
    EXPECT_EQ(read_file(path), old_text);
    // No temporary file may remain beside the old one after the failure.
    EXPECT_FALSE(fixtures::file_exists(path + ".tmp"));
    EXPECT_EQ(xml_config(path.c_str()).get_int("root/score"), 1200);
    EXPECT_NE(m_log.text().find("ERROR: Can't write xml file: " + path + "\r\n"), std::string::npos);

    // The failed write did not harm the tree in memory, so the same tree can be written once there
    // is room.
    EXPECT_TRUE(tree.write(path.c_str()));
    EXPECT_EQ(xml_config(path.c_str()).get_int("root/score"), 5000);
}

TEST_F(xml_config_test, TreesGiveBackEveryTrackedByte) {
    const uint32_t start = allocated_bytes;
    {
        const std::string text = header + "<root a=\"1\"><b c=\"2\"><d/></b></root><e f=\"3\"/>";
        xml_config tree((m_dir / "mem.xml").c_str(), text.data(), int32_t(text.size()));
        tree.add_node("root/b", "g");
        // Element b still holds d and the newly added g, so its removal must free the whole branch
        // with its attributes.
        tree.remove_node(tree.find_node("root/b/"));
        tree.add_attribute("e", "h");
    }
    // Read after the block, so it also covers what the destructor allocates while it writes the
    // changed tree.
    EXPECT_EQ(allocated_bytes, start);
}
