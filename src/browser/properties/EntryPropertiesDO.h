#pragma once

#include <QString>

#include <optional>

namespace ombrel::browser::properties {

// The facts the "General" tab of an entry's properties window shows. Every field is absent
// until set; numberOfValues is kept for the record's shape but nothing fills or shows it.
class EntryPropertiesDO
{
public:
    std::optional<QString> getCreateTimestamp() const { return createTimestamp; }
    void setCreateTimestamp(const std::optional<QString> &v) { createTimestamp = v; }
    std::optional<QString> getCreatorsName() const { return creatorsName; }
    void setCreatorsName(const std::optional<QString> &v) { creatorsName = v; }
    std::optional<QString> getModifyTimestamp() const { return modifyTimestamp; }
    void setModifyTimestamp(const std::optional<QString> &v) { modifyTimestamp = v; }
    std::optional<QString> getModifiersName() const { return modifiersName; }
    void setModifiersName(const std::optional<QString> &v) { modifiersName = v; }
    std::optional<QString> getEntrySize() const { return entrySize; }
    void setEntrySize(const std::optional<QString> &v) { entrySize = v; }
    std::optional<QString> getSubentries() const { return subentries; }
    void setSubentries(const std::optional<QString> &v) { subentries = v; }
    std::optional<QString> getNumberOfValues() const { return numberOfValues; }
    void setNumberOfValues(const std::optional<QString> &v) { numberOfValues = v; }
    std::optional<QString> getUrl() const { return url; }
    void setUrl(const std::optional<QString> &v) { url = v; }
    std::optional<QString> getNoOfRequiredAttributes() const { return noOfRequiredAttributes; }
    void setNoOfRequiredAttributes(const std::optional<QString> &v) { noOfRequiredAttributes = v; }
    std::optional<QString> getNoOfOptionalAttributes() const { return noOfOptionalAttributes; }
    void setNoOfOptionalAttributes(const std::optional<QString> &v) { noOfOptionalAttributes = v; }
    std::optional<QString> getTotalNoofAttributes() const { return totalNoofAttributes; }
    void setTotalNoofAttributes(const std::optional<QString> &v) { totalNoofAttributes = v; }

    std::optional<QString> createTimestamp;
    std::optional<QString> creatorsName;
    std::optional<QString> modifyTimestamp;
    std::optional<QString> modifiersName;
    std::optional<QString> entrySize;
    std::optional<QString> subentries;
    std::optional<QString> numberOfValues;
    std::optional<QString> url;
    std::optional<QString> noOfRequiredAttributes;
    std::optional<QString> noOfOptionalAttributes;
    std::optional<QString> totalNoofAttributes;
};

} // namespace ombrel::browser::properties
