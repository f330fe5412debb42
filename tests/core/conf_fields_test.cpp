// The configuration field list against the record itself and against what the codec, the
// conversions of older files and the record copies do with each field.
#include "core/conf_fields.h"
#include "core/conf_file.h"
#include "support/conf_fields_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace calvex::test {
namespace {

// Checks that the field list covers the record. Offsets must rise in declaration order, any gap
// between listed members must be smaller than an alignment, and the list must hold 46 entries.
TEST(ConfFields, ListEveryMemberOfTheRecordOnceInDeclarationOrder)
{
    const TransConfRecord r;
    const char* base = reinterpret_cast<const char*>(&r);
    std::size_t end = 0;
    int count = 0;
    // The callback gets each field's descriptor and a pointer to the matching record member.
    ForEachConfField([&](const ConfField& f, auto member) {
        using T = std::remove_cvref_t<decltype(r.*member)>;
        const auto off = static_cast<std::size_t>(reinterpret_cast<const char*>(&(r.*member)) - base);
        // A member listed twice or out of order starts before the end of the previous one and
        // fails here.
        EXPECT_GE(off, end) << f.name << " out of order";
        // Only padding lies between two listed members: a member left out would leave a gap at
        // least as wide as the alignment of the next one.
        EXPECT_LT(off - end, alignof(T)) << "a member before " << f.name << " is not listed";
        end = off + sizeof(T);
        ++count;
    });
    // The same gap rule applies to the tail: only padding, less than the record's alignment, may
    // follow the last listed member.
    EXPECT_LT(sizeof(TransConfRecord) - end, alignof(TransConfRecord)) << "a member after the last is not listed";
    // Adding a member to the record needs a list entry too, or this count and the gap checks fail.
    EXPECT_EQ(count, 46);
}

TEST(ConfFields, CopiesTakeWhatTheListSaysAndLeaveTheRest)
{
    struct Copy {
        const char* name;
        void (*run)();
        TransConfRecord* from;
        TransConfRecord* to;
        // Whether this copy also takes the fields marked ModelFour.
        bool model4;
    };
    const Copy copies[] = {
        {"Copy_CurToTrans", &Copy_CurToTrans, &CurConf, &TransConf, false},
        {"Copy_TransToCur", &Copy_TransToCur, &TransConf, &CurConf, true},
        {"Copy_PrintToTrans", &Copy_PrintToTrans, &PrintConf, &TransConf, false},
        {"Copy_CurToPrint", &Copy_CurToPrint, &CurConf, &PrintConf, true},
        {"Copy_TransToPrint", &Copy_TransToPrint, &TransConf, &PrintConf, true},
    };
    // DistinctRecord is given two different starting values, so each field's copied value and kept
    // value can be told apart.
    const TransConfRecord source = DistinctRecord(1000);
    const TransConfRecord before = DistinctRecord(5000);
    for (const Copy& c : copies) {
        SCOPED_TRACE(c.name);
        *c.from = source;
        *c.to = before;
        c.run();
        ForEachConfField([&](const ConfField& f, auto member) {
            // For example, a ModelFour field is copied by Copy_TransToCur but must keep its before
            // value after Copy_CurToTrans.
            const bool copied = f.copy == ConfCopy::Always || (f.copy == ConfCopy::ModelFour && c.model4);
            // ElementsOf(f.copyCount) says which elements must equal the source, and the others
            // must keep the before value; kNone means none are copied.
            ExpectElements(f.name, (*c.to).*member, source.*member, before.*member, copied ? ElementsOf(f.copyCount) : kNone);
        });
    }
}

TEST(ConfFields, CurrentAnd1462ByteLayoutsKeepEveryFieldTheyHold)
{
    TransConfRecord full = DistinctRecord(1000);
    full.Filter = TaggedValue(); // the 1462-byte layout is 1462 bytes long with an empty Filter
    // A failed encoding yields an empty array, so the size assertion below fails instead of the
    // test throwing.
    const QByteArray bytes = Encode_ConfRecord(full).value_or(QByteArray());
    ASSERT_EQ(bytes.size(), kConfRecordLength);
    const TransConfRecord none;
    struct Layout {
        ConfLayout layout;
        unsigned bit;
        qsizetype length;
    };
    for (const Layout l : {Layout{ConfLayout::Current, ConfIn::Current, kConfRecordLength},
                           Layout{ConfLayout::Rec1462, ConfIn::Rec1462, 1462}}) {
        SCOPED_TRACE(l.length);
        // The 1462-byte layout is read from the first 1462 bytes of the same encoding.
        const std::optional<TransConfRecord> back = Decode_ConfRecord(l.layout, bytes.left(l.length));
        ASSERT_TRUE(back.has_value());
        ForEachConfField([&](const ConfField& f, auto member) {
            const bool held = (f.inLayouts & l.bit) != 0;
            // Fields outside the layout must decode to their default-constructed value.
            ExpectElements(f.name, (*back).*member, full.*member, none.*member, held ? kAll : kNone);
        });
    }
}

TEST(ConfFields, ConversionsOfOlderLayoutsTakeTheListedFieldsAndKeepTheOthers)
{
    struct Layout {
        ConfLayout layout;
        unsigned bit;
        std::vector<const char*> fixed; // fields the conversion sets to a value of its own
    };
    // The 111-byte conversion also sets these range fields, on top of the three that the 149- and
    // 1462-byte conversions set.
    const std::vector<const char*> ranges = {"TransType", "EngMin", "EngMax", "EngUnit", "SensorErrorMin",
                                             "SensorErrorMax", "OutMin", "OutMax", "PtXR0", "IsoResLimit"};
    std::vector<const char*> fixed111 = {"SensBreakOutMa", "SensBreakOutV", "Spare"};
    fixed111.insert(fixed111.end(), ranges.begin(), ranges.end());
    const Layout layouts[] = {
        {ConfLayout::Rec111, ConfIn::Rec111, fixed111},
        {ConfLayout::Rec149, ConfIn::Rec149, {"SensBreakOutMa", "SensBreakOutV", "Spare"}},
        {ConfLayout::Rec157, ConfIn::Rec157, {"Spare"}},
        {ConfLayout::Rec1462, ConfIn::Rec1462, {"SensBreakOutMa", "SensBreakOutV", "Spare"}},
    };
    const TransConfRecord decoded = DistinctRecord(1000);
    const TransConfRecord before = DistinctRecord(5000);
    for (const Layout& l : layouts) {
        SCOPED_TRACE(static_cast<int>(l.layout));
        // Converting into a record full of other values shows which fields the conversion leaves
        // alone.
        TransConfRecord to = before;
        Convert_ConfRecord(l.layout, decoded, to);
        ForEachConfField([&](const ConfField& f, auto member) {
            const bool isFixed = std::any_of(l.fixed.begin(), l.fixed.end(),
                                             [&](const char* n) { return std::strcmp(n, f.name) == 0; });
            if (isFixed) {
                // A field the conversion sets is only checked to differ from the decoded value,
                // since the value it picks is not given here.
                EXPECT_FALSE(to.*member == decoded.*member) << f.name << " taken, not set";
                return;
            }
            // Otherwise the layout's takenFrom bit decides between the decoded value and the kept
            // one.
            const bool taken = (f.takenFrom & l.bit) != 0;
            ExpectElements(f.name, to.*member, decoded.*member, before.*member, taken ? kAll : kNone);
        });
    }
}

} // namespace
} // namespace calvex::test
