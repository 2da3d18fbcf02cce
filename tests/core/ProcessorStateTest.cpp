// Saved state: its format, round trips, and untrusted blobs that must change
// nothing and crash nothing.

#include "ProcessorHarness.h"

#include "core/StateFormat.h"
#include "core/XmlNesting.h"

#include <random>

using namespace harness;

namespace
{
// Returns a fresh block filled by getStateInformation, so each call gives the processor's current
// state as bytes that tests compare with operator==.
juce::MemoryBlock saved (SwashelsProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

void restore (SwashelsProcessor& p, const juce::MemoryBlock& block)
{
    // Hands the block to setStateInformation with its size cast to int, as a host would.
    p.setStateInformation (block.getData(), (int) block.getSize());
}

// A blob in the saved format around any XML text and version.
juce::MemoryBlock blobWith (const juce::String& xml, int version = 1)
{
    // Builds the header by hand, so tests can wrap XML that the processor would never write.
    // writeString puts the text as UTF-8 followed by a zero byte, and writeInt puts the version as
    // four little-endian bytes.
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeString ("SWASHELS-STATE");
    out.writeInt (version);
    out.writeString (xml);
    return block;
}

juce::String xmlOf (const juce::MemoryBlock& block)
{
    // The magic text and its zero take 15 bytes and the version 4 more, so the XML starts at byte
    // 19. The length also drops the zero that writeString leaves after the XML, so a 500-byte
    // block yields 480 bytes of XML.
    const auto magicSize = (size_t) 15 + 4;
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + magicSize,
                                   (int) (block.getSize() - magicSize - 1));
}

// Each test gets its own processor from makeProcessor, so no setting carries over from one test
// into the next.
struct StateTest : ::testing::Test
{
    std::unique_ptr<SwashelsProcessor> p = makeProcessor();
};
} // namespace

TEST_F (StateTest, savedStateHasMagicVersionAndXmlWithTrailingZero)
{
    const auto block = saved (*p);
    const auto* bytes = static_cast<const unsigned char*> (block.getData());

    // The block must be longer than the 19-byte header plus the final zero, so the indexing below
    // stays inside it.
    ASSERT_GT (block.getSize(), 20u);
    // Fifteen bytes are compared, so the zero after the magic text is checked too.
    EXPECT_EQ (std::memcmp (bytes, "SWASHELS-STATE\0", 15), 0);
    // Version 1 is stored little-endian: the low byte first, then three zeros.
    EXPECT_EQ (bytes[15], 1);
    EXPECT_EQ (bytes[16], 0);
    EXPECT_EQ (bytes[17], 0);
    EXPECT_EQ (bytes[18], 0);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto xml = xmlOf (block);
    // The XML keeps its declaration with a CR LF after it; the byte-exact round trip below depends
    // on that.
    EXPECT_TRUE (xml.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));

    const auto element = juce::parseXML (xml);
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getTagName(), "SWASHELS");
    // The root holds only PARAM children, each with an id and a value; 46 is the same count the
    // restore tests expect the tree to keep.
    EXPECT_EQ (element->getNumChildElements(), 46);

    for (auto* child : element->getChildIterator())
    {
        EXPECT_EQ (child->getTagName(), "PARAM");
        EXPECT_TRUE (child->hasAttribute ("id"));
        EXPECT_TRUE (child->hasAttribute ("value"));
    }
}

TEST_F (StateTest, getStateReplacesTheBlockContent)
{
    // The block starts with seventeen bytes of leftover content. The result must equal a save into
    // an empty block, so the state replaces those bytes instead of being appended to them.
    juce::MemoryBlock block ("junk that must go", 17);
    p->getStateInformation (block);
    EXPECT_EQ (block, saved (*p));
}

TEST_F (StateTest, saveRestoreSaveGivesIdenticalBytes)
{
    // These values are moved off their defaults. One of them, -3.7, need not survive as an exact
    // float.
    setPlain (*p, "tempo", 97.0f);
    setPlain (*p, "voice", 7.0f);
    setPlain (*p, "eqLow", -3.7f);
    setPlain (*p, "hold", 1.0f);
    // The text has a two-byte and a three-byte UTF-8 letter, the three XML special characters,
    // quotes and a CR LF. The XML attribute must escape all of them and give them back unchanged.
    p->setText (juce::String::fromUTF8 ("caf\xc3\xa9 <&> \"quoted\"\r\nline two \xe2\x96\x88"));
    p->setStateProperty ("fitMode", 1);
    p->setStateProperty ("fitFrom", "a b");
    // Doubled and trailing blanks must not be trimmed or collapsed on the way through the XML.
    p->setStateProperty ("fitTo", "a  b  ");
    p->setKeepsText (true);

    const auto first = saved (*p);

    auto other = makeProcessor();
    restore (*other, first);
    const auto second = saved (*other);
    // Byte equality shows the restore kept every value and that the saved XML depends only on the
    // restored state.
    EXPECT_EQ (first, second);

    // Restoring the second copy again must not drift: a second round trip gives the first bytes
    // once more.
    restore (*other, second);
    EXPECT_EQ (saved (*other), first);

    EXPECT_EQ (other->getText(), p->getText());
    EXPECT_TRUE (other->keepsText());
    EXPECT_EQ (other->fitMode(), 1);
    EXPECT_EQ (other->getStateProperty ("fitTo").toString(), "a  b  ");
    EXPECT_FLOAT_EQ (plainOf (*other, "tempo"), 97.0f);
    EXPECT_FLOAT_EQ (plainOf (*other, "voice"), 7.0f);
    // A tolerance is used instead of exact equality, because -3.7 passes through the stored
    // parameter value.
    EXPECT_NEAR (plainOf (*other, "eqLow"), -3.7f, 1e-4);
    EXPECT_FLOAT_EQ (plainOf (*other, "hold"), 1.0f);
}

TEST_F (StateTest, restoreRaisesTextVersionAndLoadFlagsButNoHostFlag)
{
    p->setText ("something else");
    const auto block = saved (*p);

    auto other = makeProcessor();
    // The flag is cleared first, so the check below shows the restore itself did not set it.
    other->stateChangedForHost = false;
    const int version = other->textVersion;

    restore (*other, block);

    // A restore raises textVersion by exactly one, so anything watching the counter sees one
    // change per load.
    EXPECT_EQ (other->textVersion.load(), version + 1);
    EXPECT_TRUE (other->stateLoading);
    EXPECT_TRUE (other->stateLoaded);
    EXPECT_FALSE (other->stateChangedForHost);
    EXPECT_EQ (other->getText(), "something else");
    // One block lets the engine take up the restored text. The engine holds it as UTF-32, hence
    // the U literal.
    process (*other, 64);
    EXPECT_EQ (withEngine (*other, [] (Swashels::Engine& e) { return e.field.text->chars; }), U"something else");
}

TEST_F (StateTest, versionFieldIsNotExamined)
{
    setPlain (*p, "tempo", 150.0f);
    auto block = saved (*p);
    // Byte 15 is the low byte of the version, so the blob now claims version 7; the tempo still
    // loads.
    static_cast<char*> (block.getData())[15] = 7;

    auto other = makeProcessor();
    restore (*other, block);
    EXPECT_FLOAT_EQ (plainOf (*other, "tempo"), 150.0f);
}

TEST_F (StateTest, rootTagInAnotherCaseLoadsAndKeepsTheTreeType)
{
    // The root tag is in lower case here.
    const auto xml = juce::String ("<swashels text=\"lower case\"><PARAM id=\"tempo\" value=\"77\"/></swashels>");
    restore (*p, blobWith (xml));

    EXPECT_EQ (p->getText(), "lower case");
    EXPECT_FLOAT_EQ (plainOf (*p, "tempo"), 77.0f);
    // The tree keeps its own upper-case type, so the next save writes SWASHELS whatever case the
    // blob used.
    EXPECT_EQ (p->state.state.getType().toString(), "SWASHELS");
    EXPECT_TRUE (xmlOf (saved (*p)).contains ("<SWASHELS "));
}

TEST_F (StateTest, restoredTreeWithoutTextAppliesTheDefaultText)
{
    p->setText ("not the default");
    // The root has no text attribute, so the earlier text is replaced by the default text instead
    // of being kept.
    restore (*p, blobWith ("<SWASHELS/>"));
    EXPECT_EQ (p->getText(), SwashelsProcessor::defaultText);
}

TEST_F (StateTest, missingParametersTakeDefaultsAndEveryChildCarriesAValue)
{
    // Both parameters are moved off their defaults first. That way the checks below can tell a
    // restored or default value from one left over.
    setPlain (*p, "tempo", 150.0f);
    setPlain (*p, "drive", 40.0f);
    restore (*p, blobWith ("<SWASHELS><PARAM id=\"drive\" value=\"12\"/></SWASHELS>"));

    EXPECT_FLOAT_EQ (plainOf (*p, "drive"), 12.0f);
    // Tempo is absent from the blob, so it falls back to 120, its default, and not to the 150 set
    // before.
    EXPECT_FLOAT_EQ (plainOf (*p, "tempo"), 120.0f);

    int children = 0;
    // The restored tree itself, and not only the saved XML, must carry a value on every one of its
    // 46 children.
    for (auto child : p->state.state)
    {
        ++children;
        EXPECT_TRUE (child.hasProperty ("value")) << child.getProperty ("id").toString();
    }
    EXPECT_EQ (children, 46);

    const auto element = juce::parseXML (xmlOf (saved (*p)));
    ASSERT_NE (element, nullptr);
    for (auto* child : element->getChildIterator())
        EXPECT_TRUE (child->hasAttribute ("value")) << child->getStringAttribute ("id");
}

TEST_F (StateTest, unreadableParameterValuesTakeTheDefault)
{
    struct Case
    {
        const char* value;
        float expected;
    };
    // Non-finite, out-of-range, empty and partly numeric text all give the default 120. Blanks
    // around a number and a decimal point are accepted.
    const Case cases[] = {
        { "nan", 120.0f }, { "NaN", 120.0f }, { "inf", 120.0f }, { "-inf", 120.0f }, { "1e999", 120.0f },
        { "abc", 120.0f }, { "", 120.0f }, { "-", 120.0f }, { "90x", 120.0f }, { " 95 ", 95.0f }, { "100.0", 100.0f },
    };

    for (const auto& c : cases)
    {
        // Tempo is set to 170 before each case, so a default of 120 cannot be mistaken for a value
        // left from the previous case.
        setPlain (*p, "tempo", 170.0f);
        restore (*p, blobWith (juce::String ("<SWASHELS><PARAM id=\"tempo\" value=\"") + c.value + "\"/></SWASHELS>"));
        EXPECT_FLOAT_EQ (plainOf (*p, "tempo"), c.expected) << "value \"" << c.value << "\"";
        // The raw parameter value read on the audio side stays finite whatever the text held.
        EXPECT_TRUE (std::isfinite (p->state.getRawParameterValue ("tempo")->load()));
    }
}

TEST_F (StateTest, repeatedAndForeignChildrenAreDropped)
{
    // The blob holds two tempo entries, an unknown id and a child of another tag.
    restore (*p, blobWith ("<SWASHELS>"
                           "<PARAM id=\"tempo\" value=\"70\"/>"
                           "<PARAM id=\"tempo\" value=\"170\"/>"
                           "<PARAM id=\"noSuchParameter\" value=\"1\"/>"
                           "<OTHER id=\"drive\" value=\"50\"/>"
                           "</SWASHELS>"));

    // The first of the repeated entries wins: 70, not 170.
    EXPECT_FLOAT_EQ (plainOf (*p, "tempo"), 70.0f);
    // The OTHER child is ignored even though its id names a real parameter, so drive keeps its
    // default 0.
    EXPECT_FLOAT_EQ (plainOf (*p, "drive"), 0.0f);
    EXPECT_EQ (p->state.state.getNumChildren(), 46);
    // The kept child in the tree also holds the first value, so what plays and what the next save
    // writes agree.
    EXPECT_EQ (p->state.state.getChildWithProperty ("id", "tempo").getProperty ("value").toString().getFloatValue(), 70.0f);
}

// A host or file may hand over a state flooded with children; dropping them
// must take time in proportion to their number, not its square.
TEST_F (StateTest, floodedStateKeepsOneChildPerParameter)
{
    // One tempo entry at 70 comes first, then 50000 repeated tempo entries at 170 and 50000
    // children of another tag.
    juce::MemoryOutputStream xml;
    xml << "<SWASHELS><PARAM id=\"tempo\" value=\"70\"/>";
    for (int i = 0; i < 100000; ++i)
        xml << (i % 2 == 0 ? "<PARAM id=\"tempo\" value=\"170\"/>" : "<OTHER/>");
    xml << "</SWASHELS>";

    restore (*p, blobWith (xml.toString()));

    EXPECT_FLOAT_EQ (plainOf (*p, "tempo"), 70.0f);
    EXPECT_EQ (p->state.state.getNumChildren(), 46);
}

TEST_F (StateTest, rejectedBlobsChangeNothing)
{
    setPlain (*p, "tempo", 133.0f);
    p->setText ("keep me");
    // These flags are cleared so the checks at the end show that no rejected blob set them.
    p->stateLoading = false;
    p->stateLoaded = false;
    const auto before = saved (*p);
    const int version = p->textVersion;

    // 50000 nested root elements, far past any depth a state needs.
    const juce::String deep = juce::String::repeatedString ("<SWASHELS>", 50000) + juce::String::repeatedString ("</SWASHELS>", 50000);

    // Each blob is refused as a whole. The list covers a wrong root tag, text that is not XML, no
    // XML, a missing closing tag, three levels of nesting, extreme depth, document type entities,
    // an undefined entity, repeated attributes, a wrong magic text, and a header cut off before or
    // inside the version.
    std::vector<juce::MemoryBlock> blobs = {
        blobWith ("<OTHER text=\"x\"/>"),
        blobWith ("not xml at all"),
        blobWith (""),
        blobWith ("<SWASHELS text=\"unfinished\"><PARAM id=\"tempo\" value=\"60\"/>"),
        blobWith ("<SWASHELS><PARAM><PARAM/></PARAM></SWASHELS>"),
        blobWith (deep),
        blobWith ("<!DOCTYPE x [<!ENTITY e \"<SWASHELS/>\">]><SWASHELS text=\"&e;\"/>"),
        blobWith ("<SWASHELS text=\"&unknown;\"/>"),
        // A repeated attribute: the tree would play one value and save the other.
        blobWith ("<SWASHELS text=\"a\"><PARAM id=\"stopOnRelease\" value=\"1.0\" id=\"tempo\" value=\"128.0\"/></SWASHELS>"),
        blobWith ("<SWASHELS text=\"a\"><PARAM id=\"tempo\" value=\"90.0\" value=\"128.0\"/></SWASHELS>"),
        blobWith ("<SWASHELS text=\"a\" text=\"b\"/>"),
        juce::MemoryBlock ("SWASHELS-STATX\0\1\0\0\0<SWASHELS/>\0", 31),
        juce::MemoryBlock ("SWASHELS-STATE", 14),
        juce::MemoryBlock ("SWASHELS-STATE\0\1\0", 17),
    };

    for (const auto& blob : blobs)
        restore (*p, blob);

    // Null data, zero size and a negative size are refused.
    p->setStateInformation (nullptr, 100);
    p->setStateInformation (before.getData(), 0);
    p->setStateInformation (before.getData(), -5);

    // Byte equality with the save taken before shows that no refused blob changed a single value.
    EXPECT_EQ (saved (*p), before);
    EXPECT_EQ (p->textVersion.load(), version);
    EXPECT_FALSE (p->stateLoading);
    EXPECT_FALSE (p->stateLoaded);
}

TEST_F (StateTest, randomAndTruncatedBlobsChangeNothingAndCrashNothing)
{
    setPlain (*p, "drive", 25.0f);
    p->setText ("fixed text");
    p->stateLoading = false;
    const auto before = saved (*p);
    const int version = p->textVersion;

    // A fixed seed makes every run try the same blobs, so a failure can be repeated.
    std::mt19937 random (1234);

    // Every proper prefix of a real state lacks its closing tag.
    const auto closing = (size_t) xmlOf (before).lastIndexOf ("</SWASHELS>") + 19;
    // The closing tag sits 19 header bytes after its place in the XML, so every size below that
    // cuts it off. The step 1 + size / 64 stays 1 up to size 63 and then grows with the size (11
    // at 640), so short prefixes are tried byte by byte and long ones sparsely.
    for (size_t size = 0; size < closing; size += 1 + size / 64)
        p->setStateInformation (before.getData(), (int) size);

    for (int i = 0; i < 3000; ++i)
    {
        juce::MemoryBlock blob;
        // This allows up to 599 bytes of noise, or up to 599 bytes or markup pieces after the
        // header.
        const auto size = (size_t) (random() % 600);

        // One blob in three is pure noise with no header. The other two carry the real header
        // followed by random bytes or by random markup.
        if (i % 3 == 0)
        {
            blob.setSize (size);
            for (size_t b = 0; b < size; ++b)
                static_cast<unsigned char*> (blob.getData())[b] = (unsigned char) random();
        }
        else
        {
            // The real magic followed by random bytes, or by random markup.
            juce::MemoryOutputStream out (blob, false);
            // Nineteen bytes: the magic text with its zero, then version 1 as four little-endian
            // bytes.
            out.write ("SWASHELS-STATE\0\1\0\0\0", 19);
            static const char* const pieces[] = { "<", ">", "/", "SWASHELS", "PARAM", " id=\"tempo\"", " value=\"", "\"", "&", "<!--", "<?", "?>", "'", "=" };
            for (size_t b = 0; b < size; ++b)
            {
                if (i % 3 == 1)
                    out.writeByte ((char) random());
                else
                    out << pieces[random() % std::size (pieces)];
            }
        }

        // Markup may by chance form a valid state; only rejected blobs are the point here.
        if (StateFormat::read (blob.getData(), (int) blob.getSize()).isValid())
            continue;

        // Only blobs that StateFormat::read refuses reach this call, so each must leave the state
        // as it was.
        p->setStateInformation (blob.getData(), (int) blob.getSize());
    }

    EXPECT_EQ (saved (*p), before);
    EXPECT_EQ (p->textVersion.load(), version);
    EXPECT_FALSE (p->stateLoading);
}

TEST (XmlNesting, depthIsCountedAsTheParserNestsElements)
{
    struct Case
    {
        const char* xml;
        int maxDepth;
        bool within;
    };
    // Each case gives the XML, the greatest allowed depth and whether the XML stays within it. A
    // declaration, attributes in either quote style and predefined or numeric character references
    // are accepted. Comments, CDATA, document types, other named entities, processing instructions
    // inside elements, a blank after "<", unfinished or mismatched tags and empty text are refused
    // whatever the depth.
    const Case cases[] = {
        { "<a/>", 1, true },
        { "<?xml version=\"1.0\"?>\r\n<a b=\"1\"><c d='2'/><c/></a>", 2, true },
        { "<a><b/></a>", 1, false },
        { "<a><b><c/></b></a>", 2, false },
        { "<a x=\"/>\"><b><c/></b></a>", 2, false },   // a quoted "/>" closes nothing
        { "<a x=\"&lt;b&gt;\"><b/></a>", 2, true },
        { "<a>text &amp; &#60; &#x3c; more</a>", 1, true },
        { "<a><!-- <b/> --></a>", 5, false },           // comments are never in a state
        { "<a><![CDATA[<b>]]></a>", 5, false },
        { "<!DOCTYPE a><a/>", 5, false },
        { "<a>&ent;</a>", 5, false },
        { "<a>&<b><b>;</a>", 5, false },
        { "<a><?pi?></a>", 5, false },
        { "< a/>", 5, false },
        { "<a", 5, false },
        { "<a><b></a>", 5, false },
        { "</x></x><a><b><c/></b></a>", 2, false },     // stray closing tags earn no extra depth
        { "", 5, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (xmlNestingWithin (c.xml, c.maxDepth), c.within) << c.xml;

    // 50000 opening tags with no closing ones exceed depth 2 long before the end; the second call
    // checks the same with attributes.
    EXPECT_FALSE (xmlNestingWithin (juce::String::repeatedString ("<a>", 50000), 2));
    EXPECT_FALSE (xmlNestingWithin (juce::String::repeatedString ("<a x='1'>", 50000), 2));
}

TEST (StateFormatRead, rejectsWhatIsNotAStateOfOurs)
{
    // Null data is refused whatever size comes with it.
    EXPECT_FALSE (StateFormat::read (nullptr, 10).isValid());
    const char bytes[] = "SWASHELS-STATE\0\1\0\0\0<SWASHELS/>";
    EXPECT_FALSE (StateFormat::read (bytes, 0).isValid());
    // Fourteen bytes hold the magic text without its zero and no version.
    EXPECT_FALSE (StateFormat::read (bytes, 14).isValid());
    // With its final zero the blob is valid, and dropping that zero keeps it valid.
    EXPECT_TRUE (StateFormat::read (bytes, (int) sizeof (bytes)).isValid());
    // Without its final zero byte the XML still ends where the data ends.
    EXPECT_TRUE (StateFormat::read (bytes, (int) sizeof (bytes) - 1).isValid());

    // Bytes that are not valid UTF-8 inside the XML make the whole blob invalid.
    const char invalidUtf8[] = "SWASHELS-STATE\0\1\0\0\0<SWASHELS text=\"\xff\xfe\"/>";
    EXPECT_FALSE (StateFormat::read (invalidUtf8, (int) sizeof (invalidUtf8)).isValid());
}
