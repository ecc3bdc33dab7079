#pragma once
// A small builder of fixed lists of three-field records, written as one
// chain of calls:
//
//   auto map = VariablesRecords<QString, int, int>::GetVariablesRecords("VoskOutMobile", 0, 1);
//   (*map)("VoskOutOther", 0, 3)("ThirdPartyInCUG", 1, 9);
//   for (const auto& r : map->GetList()) ... r.Field1, r.Field2, r.Field3
//
// The builder owns its list and frees it with itself.
#include <memory>
#include <vector>

template <class T1, class T2, class T3> struct TVariablesRecord {
    T1 Field1;
    T2 Field2;
    T3 Field3;
};

template <class T1, class T2, class T3> class IVariablesRecordsBuilder {
public:
    using TRecord = TVariablesRecord<T1, T2, T3>;
    virtual ~IVariablesRecordsBuilder() = default;
    // Adds one record; returns the builder for the next.
    virtual IVariablesRecordsBuilder& operator()(const T1& A1, const T2& A2, const T3& A3) = 0;
    virtual const std::vector<TRecord>& GetList() const = 0;
};

template <class T1, class T2, class T3> class VariablesRecords {
public:
    using IBuilder = IVariablesRecordsBuilder<T1, T2, T3>;

    // A builder holding the first record.
    static std::shared_ptr<IBuilder> GetVariablesRecords(const T1& A1, const T2& A2, const T3& A3)
    {
        auto builder = std::make_shared<TBuilder>();
        (*builder)(A1, A2, A3);
        return builder;
    }

private:
    class TBuilder : public IBuilder {
    public:
        IBuilder& operator()(const T1& A1, const T2& A2, const T3& A3) override
        {
            FVariablesRecordsList.push_back({A1, A2, A3});
            return *this;
        }
        const std::vector<typename IBuilder::TRecord>& GetList() const override { return FVariablesRecordsList; }

    private:
        std::vector<typename IBuilder::TRecord> FVariablesRecordsList;
    };
};
