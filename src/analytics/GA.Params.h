#pragma once
// An ordered list of name=value pairs: the query parameters of a hit and the pairs of an event.

#include <QString>
#include <initializer_list>
#include <utility>
#include <vector>

class TGAParams {
public:
    using Pair = std::pair<QString, QString>;

    TGAParams() = default;
    TGAParams(std::initializer_list<Pair> pairs) : pairs_(pairs) {}

    // Sets `name` (letter case ignored): a known name keeps its place and takes the new value, a
    // new one is appended; an empty value removes the name.
    void SetValue(const QString& name, const QString& value);
    // The value of `name`, empty when absent.
    QString Value(const QString& name) const;
    // Appends a pair, even under a name the list already holds.
    void Add(const QString& name, const QString& value) { pairs_.emplace_back(name, value); }
    void Clear() { pairs_.clear(); }

    int Count() const { return int(pairs_.size()); }
    bool IsEmpty() const { return pairs_.empty(); }
    const std::vector<Pair>& Pairs() const { return pairs_; }

private:
    std::vector<Pair>::iterator find(const QString& name);
    std::vector<Pair> pairs_;
};
