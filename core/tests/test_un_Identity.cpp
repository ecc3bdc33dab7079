/*
 * Exercises the identity value objects, the copiers they hand out, and the functions that order
 * them by description and by ID. Values live in shared pointers and are mostly passed on as plain
 * interface pointers, so copying and comparing first have to cast to the interface that carries
 * the data. Several tests pin down what is left behind, or which message appears, when a cast or
 * an argument check fails.
 */
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_Identity.h"
#include "core/lists/un_OrvoLists.h"
#include <gtest/gtest.h>

namespace {

TEST(Identity, ConstructorsAndSetters)
{
    auto v = std::make_shared<TIdentityDescription>(5, "Gauteng");
    EXPECT_EQ(v->getId(), 5);
    EXPECT_EQ(v->getDescription(), "Gauteng");
    v->setIdDescription(7, "Limpopo");
    EXPECT_EQ(v->getId(), 7);
    EXPECT_EQ(v->getDescription(), "Limpopo");

    auto c = std::make_shared<TIdentityDescriptionCheckable>(1, "x");
    EXPECT_FALSE(c->getChecked());
    EXPECT_EQ(std::make_shared<TIdentity>()->getId(), 0);
}

TEST(Identity, CheckableCopierCopiesAllThree)
{
    auto src = std::make_shared<TIdentityDescriptionCheckable>(3, "Voice");
    src->setChecked(true);
    // The destination starts with default values, so the ID, the text and the tick checked below
    // can only have come from the copy.
    auto dst = std::make_shared<TIdentityDescriptionCheckable>();
    IntfCast<IInterfaceCopier>(IInterfacePtr(src))->copy(src, dst);
    EXPECT_EQ(dst->getId(), 3);
    EXPECT_EQ(dst->getDescription(), "Voice");
    EXPECT_TRUE(dst->getChecked());
}

TEST(Identity, CheckableCopierOntoPlainValueCopiesThenFailsCast)
{
    auto src = std::make_shared<TIdentityDescriptionCheckable>(3, "Voice");
    auto dst = std::make_shared<TIdentityDescription>();
    // The ID and description are written before the cast to the checkable type fails. A throw
    // therefore leaves the destination partly updated instead of untouched.
    EXPECT_THROW(src->copy(src, dst), rtl::EInvalidCast);
    EXPECT_EQ(dst->getId(), 3);
    EXPECT_EQ(dst->getDescription(), "Voice");
}

TEST(Identity, CopierNilArgumentsNameTheBaseCopier)
{
    auto v = std::make_shared<TIdentityDescriptionCheckable>(1, "a");
    const struct {
        IInterfacePtr src, dst;
        const char* text;
    } cases[] = {
        {nullptr, v, "\"TIdentityInterfaceCopier.copy : source interface\" may not be null."},
        {v, nullptr, "\"TIdentityInterfaceCopier.copy : destination interface\" may not be null."},
    };
    for (const auto& c : cases) {
        try {
            v->copy(c.src, c.dst);
            // ADD_FAILURE does not return from the test, so the second case still runs when the
            // first one fails.
            ADD_FAILURE() << "no exception";
        } catch (const ENullPointerException& e) {
            // The text names TIdentityInterfaceCopier although v is checkable: the null check
            // belongs to the base copier.
            EXPECT_EQ(e.Message(), c.text);
        }
    }
}

TEST(Identity, SameCopierOnEveryRequest)
{
    auto v = std::make_shared<TIdentityDescription>(1, "a");
    auto first = v->GetInterfaceCopier();
    EXPECT_EQ(first, v->GetInterfaceCopier());
    EXPECT_NE(std::dynamic_pointer_cast<TIdentityDescriptionInterfaceCopier>(first), nullptr);
}

TEST(Identity, SortByDescriptionIgnoresCase)
{
    auto list = std::make_shared<TOrvoVanillaList>();
    // Every entry gets ID 0, so only the description can decide the order.
    for (const char* d : {"b", "A", "c"})
        list->Add(std::make_shared<TIdentityDescription>(0, d));
    list->Sort(CompareIdentityDescriptionsByDescription);
    QStringList order;
    for (int i = 0; i < list->Count(); ++i)
        order << IntfCast<IIdentityDescription>(list->Item(i))->getDescription();
    EXPECT_EQ(order, (QStringList{"A", "b", "c"}));
}

TEST(Identity, CompareByID)
{
    IInterfacePtr a = std::make_shared<TIdentity>(2), b = std::make_shared<TIdentity>(9);
    EXPECT_EQ(CompareIdentitiesByID(a, b), -1);
    EXPECT_EQ(CompareIdentitiesByID(b, a), 1);
    EXPECT_EQ(CompareIdentitiesByID(a, a), 0);
}

} // namespace
