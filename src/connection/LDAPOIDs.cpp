/*
 * Describes LDAP syntaxes, controls and extended operations by their OIDs, from a fixed table
 * compiled into the program. The raw rows are C strings; the first call that needs them converts
 * them once into a list of Qt string lists, which is then shared by all callers and never changed.
 * The lookup scans that list and answers with a row number rather than a text, so a caller goes
 * back to the same list with the number to read the column it wants. Row positions therefore link
 * the two methods and must be the same in both.
 */
#include "LDAPOIDs.h"

namespace ombrel::connection {

namespace {

// Kind, description, syntax name, OID, source. The order is kept: lookups take the first match.
const char *const kRows[LDAPOIDs::rowCount][5] = {
    {"s", "ACI Item", "SYN_OCTET_STRING", "1.3.6.1.4.1.1466.115.121.1.1", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Access Point", "SYN_OCTET_STRING", "1.3.6.1.4.1.1466.115.121.1.2", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Attribute Type Description", "SYN_CI_STRING", "1.3.6.1.4.1.1466.115.121.1.3", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Audio", "SYN_OCTET_STRING", "1.3.6.1.4.1.1466.115.121.1.4", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Binary", "SYN_STREAM", "1.3.6.1.4.1.1466.115.121.1.5", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Bit String", "SYN_OCTET_STRING", "1.3.6.1.4.1.1466.115.121.1.6", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Boolean", "SYN_BOOLEAN", "1.3.6.1.4.1.1466.115.121.1.7", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Certificate", "SYN_OCTET_STRING", "1.3.6.1.4.1.1466.115.121.1.8", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Certificate List", "SYN_OCTET_STRING", "1.3.6.1.4.1.1466.115.121.1.9", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Certificate Pair", "SYN_OCTET_STRING", "1.3.6.1.4.1.1466.115.121.1.10", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Country String", "SYN_CI_STRING", "1.3.6.1.4.1.1466.115.121.1.11", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "DN", "SYN_DIST_NAME", "1.3.6.1.4.1.1466.115.121.1.12", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Data Quality Syntax", "SYN_OCTET_STRING", "1.3.6.1.4.1.1466.115.121.1.13", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Delivery Method", "SYN_OCTET_STRING", "1.3.6.1.4.1.1466.115.121.1.14", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Directory String", "SYN_CI_STRING", "1.3.6.1.4.1.1466.115.121.1.15", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "DIT Content Rule Description", "SYN_CI_STRING", "1.3.6.1.4.1.1466.115.121.1.16", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "DIT Structure Rule Description", "SYN_CI_STRING", "1.3.6.1.4.1.1466.115.121.1.17", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "DL Submit Permission", "SYN_OCTET_STRING", "1.3.6.1.4.1.1466.115.121.1.18", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "DSA Quality Syntax", "SYN_OCTET_STRING", "1.3.6.1.4.1.1466.115.121.1.19", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "DSE Type", "SYN_OCTET_STRING", "1.3.6.1.4.1.1466.115.121.1.20", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Enhanced Guide", "SYN_INTEGER", "1.3.6.1.4.1.1466.115.121.1.21", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Facsimile Telephone Number", "SYN_FAX_NUMBER", "1.3.6.1.4.1.1466.115.121.1.22", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Fax", "SYN_OCTET_STRING", "1.3.6.1.4.1.1466.115.121.1.23", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Generalized Time", "SYN_TIME", "1.3.6.1.4.1.1466.115.121.1.24", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Guide", "SYN_OCTET_STRING", "1.3.6.1.4.1.1466.115.121.1.25", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "IA5 String", "SYN_CE_STRING", "1.3.6.1.4.1.1466.115.121.1.26", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "INTEGER", "SYN_INTEGER", "1.3.6.1.4.1.1466.115.121.1.27", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "INTEGER", "SYN_INTERVAL", "1.3.6.1.4.1.1466.115.121.1.27", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "JPEG", "SYN_OCTET_STRING", "1.3.6.1.4.1.1466.115.121.1.28", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "LDAP Syntax Description", "SYN_CI_STRING", "1.3.6.1.4.1.1466.115.121.1.54", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "LDAP Schema Definition", "SYN_OCTET_STRING", "1.3.6.1.4.1.1466.115.121.1.56", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "LDAP Schema Description", "SYN_CI_STRING", "1.3.6.1.4.1.1466.115.121.1.57", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Master And Shadow Access Points", "SYN_OCTET_STRING", "1.3.6.1.4.1.1466.115.121.1.29", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Matching Rule Description", "SYN_CI_STRING", "1.3.6.1.4.1.1466.115.121.1.30", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Matching Rule Use Description", "SYN_CI_STRING", "1.3.6.1.4.1.1466.115.121.1.31", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Mail Preference", "SYN_CI_STRING", "1.3.6.1.4.1.1466.115.121.1.32", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "MHS OR Address", "SYN_CI_STRING", "1.3.6.1.4.1.1466.115.121.1.33", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Modify Rights", "SYN_OCTET_STRING", "1.3.6.1.4.1.1466.115.121.1.55", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Name And Optional UID", "SYN_CI_STRING", "1.3.6.1.4.1.1466.115.121.1.34", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Name Form Description", "SYN_CI_STRING", "1.3.6.1.4.1.1466.115.121.1.35", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Numeric String", "SYN_CI_STRING", "1.3.6.1.4.1.1466.115.121.1.36", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Object Class Description", "SYN_CI_STRING", "1.3.6.1.4.1.1466.115.121.1.37", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Octet String", "SYN_OCTET_STRING", "1.3.6.1.4.1.1466.115.121.1.40", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "OID", "SYN_CI_STRING", "1.3.6.1.4.1.1466.115.121.1.38", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Other Mailbox", "SYN_CI_STRING", "1.3.6.1.4.1.1466.115.121.1.39", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Postal Address", "SYN_PO_ADDRESS", "1.3.6.1.4.1.1466.115.121.1.41", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Protocol Information", "SYN_OCTET_STRING", "1.3.6.1.4.1.1466.115.121.1.42", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Presentation Address", "SYN_OCTET_STRING", "1.3.6.1.4.1.1466.115.121.1.43", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Printable String", "SYN_PR_STRING", "1.3.6.1.4.1.1466.115.121.1.44", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Substring Assertion", "SYN_OCTET_STRING", "1.3.6.1.4.1.1466.115.121.1.58", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Subtree Specification", "SYN_OCTET_STRING", "1.3.6.1.4.1.1466.115.121.1.45", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Supplier Information", "SYN_OCTET_STRING", "1.3.6.1.4.1.1466.115.121.1.46", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Supplier Or Consumer", "SYN_OCTET_STRING", "1.3.6.1.4.1.1466.115.121.1.47", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Supplier And Consumer", "SYN_OCTET_STRING", "1.3.6.1.4.1.1466.115.121.1.48", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Supported Algorithm", "SYN_OCTET_STRING", "1.3.6.1.4.1.1466.115.121.1.49", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Telephone Number", "SYN_TEL_NUMBER", "1.3.6.1.4.1.1466.115.121.1.50", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Teletex Terminal Identifier", "SYN_OCTET_STRING", "1.3.6.1.4.1.1466.115.121.1.51", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "Telex Number", "SYN_OCTET_STRING", "1.3.6.1.4.1.1466.115.121.1.52", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"s", "UTC Time", "SYN_OCTET_STRING", "1.3.6.1.4.1.1466.115.121.1.53", "RFC 2252: Lightweight Directory Access Protocol(v3)"},
    {"c", "Server Side Sort Control Request", "", "1.2.840.113556.1.4.473", "RFC 2891: LDAP Control for Server Side Sorting of Search Results"},
    {"c", "Server Side Sort Control Response", "", "1.2.840.113556.1.4.474", "RFC 2891: LDAP Control for Server Side Sorting of Search Results"},
    {"c", "ManageDsaIT Control Request", "", "2.16.840.1.113730.3.4.2", "RFC 3296: Named Subordinate References in LDAP"},
    {"s", "Case Ignore List", "SYN_CI_LIST", "2.16.840.1.113719.1.1.5.1.6", "Internet Draft: draft-sermersheim-nds-ldap-schema-**.txt"},
    {"s", "Tagged Data", "SYN_NET_ADDRESS", "2.16.840.1.113719.1.1.5.1.12", "Internet Draft: draft-sermersheim-nds-ldap-schema-**.txt"},
    {"s", "Octet List", "SYN_OCTET_LIST", "2.16.840.1.113719.1.1.5.1.13", "Internet Draft: draft-sermersheim-nds-ldap-schema-**.txt"},
    {"s", "Tagged String", "SYN_EMAIL_ADDRESS", "2.16.840.1.113719.1.1.5.1.14", "Internet Draft: draft-sermersheim-nds-ldap-schema-**.txt"},
    {"s", "Tagged Name and String", "SYN_PATH", "2.16.840.1.113719.1.1.5.1.15", "Internet Draft: draft-sermersheim-nds-ldap-schema-**.txt"},
    {"s", "NDS Replica Pointer", "SYN_REPLICA_POINTER", "2.16.840.1.113719.1.1.5.1.16", "Internet Draft: draft-sermersheim-nds-ldap-schema-**.txt"},
    {"s", "ACL", "SYN_OBJECT_ACL", "2.16.840.1.113719.1.1.5.1.17", "Internet Draft: draft-sermersheim-nds-ldap-schema-**.txt"},
    {"s", "NDS Timestamp", "SYN_TIMESTAMP", "2.16.840.1.113719.1.1.5.1.19", "Internet Draft: draft-sermersheim-nds-ldap-schema-**.txt"},
    {"s", "Counter", "SYN_COUNTER", "2.16.840.1.113719.1.1.5.1.22", "Internet Draft: draft-sermersheim-nds-ldap-schema-**.txt"},
    {"s", "Tagged Name", "SYN_BACK_LINK", "2.16.840.1.113719.1.1.5.1.23", "Internet Draft: draft-sermersheim-nds-ldap-schema-**.txt"},
    {"s", "Typed Name", "SYN_TYPED_NAME", "2.16.840.1.113719.1.1.5.1.25", "Internet Draft: draft-sermersheim-nds-ldap-schema-**.txt"},
    {"e", "ndsToLdapResponse", "", "2.16.840.1.113719.1.27.100.1", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "ndsToLdapRequest", "", "2.16.840.1.113719.1.27.100.2", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Split Partition Request", "", "2.16.840.1.113719.1.27.100.3", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Split Partition Response", "", "2.16.840.1.113719.1.27.100.4", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Merge Partition Request", "", "2.16.840.1.113719.1.27.100.5", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Merge Partition Response", "", "2.16.840.1.113719.1.27.100.6", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Add Replica Request", "", "2.16.840.1.113719.1.27.100.7", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Add Replica Response", "", "2.16.840.1.113719.1.27.100.8", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Refresh Server Request", "", "2.16.840.1.113719.1.27.100.9", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Refresh Server Response", "", "2.16.840.1.113719.1.27.100.10", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Delete Replica Request", "", "2.16.840.1.113719.1.27.100.11", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Delete Replica Response", "", "2.16.840.1.113719.1.27.100.12", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Partition Entry Count Request", "", "2.16.840.1.113719.1.27.100.13", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Partition Entry Count Response", "", "2.16.840.1.113719.1.27.100.14", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Change Replica Type Request", "", "2.16.840.1.113719.1.27.100.15", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Change Replica Type Response", "", "2.16.840.1.113719.1.27.100.16", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Get Replica Info Request", "", "2.16.840.1.113719.1.27.100.17", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Get Replica Info Response", "", "2.16.840.1.113719.1.27.100.18", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "List Replicas Request", "", "2.16.840.1.113719.1.27.100.19", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "List Replicas Response", "", "2.16.840.1.113719.1.27.100.20", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Receive All Updates Request", "", "2.16.840.1.113719.1.27.100.21", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Receive All Updates Response", "", "2.16.840.1.113719.1.27.100.22", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Send All Updates Request", "", "2.16.840.1.113719.1.27.100.23", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Send All Updates Response", "", "2.16.840.1.113719.1.27.100.24", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Partition Sync Request", "", "2.16.840.1.113719.1.27.100.25", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Partition Sync Response", "", "2.16.840.1.113719.1.27.100.26", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Schema Sync Request", "", "2.16.840.1.113719.1.27.100.27", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Schema Sync Response", "", "2.16.840.1.113719.1.27.100.28", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Abort Partition Operation Request", "", "2.16.840.1.113719.1.27.100.29", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Abort Partition Operation Response", "", "2.16.840.1.113719.1.27.100.30", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Get Bind DN Request", "", "2.16.840.1.113719.1.27.100.31", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Get Bind DN Response", "", "2.16.840.1.113719.1.27.100.32", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Get Effective Privileges Request", "", "2.16.840.1.113719.1.27.100.33", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Get Effective Privileges Response", "", "2.16.840.1.113719.1.27.100.34", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Set Replication Filter Request", "", "2.16.840.1.113719.1.27.100.35", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Set Replication Filter Response", "", "2.16.840.1.113719.1.27.100.36", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Get Replication Filter Request", "", "2.16.840.1.113719.1.27.100.37", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Get Replication Filter Response", "", "2.16.840.1.113719.1.27.100.38", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Create Orphan Partition Request", "", "2.16.840.1.113719.1.27.100.39", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Create Orphan Partition Response", "", "2.16.840.1.113719.1.27.100.40", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Remove Orphan Partition Request", "", "2.16.840.1.113719.1.27.100.41", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Remove Orphan Partition Response", "", "2.16.840.1.113719.1.27.100.42", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Trigger Back Linker Request", "", "2.16.840.1.113719.1.27.100.43", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Trigger Back Linker Response", "", "2.16.840.1.113719.1.27.100.44", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Trigger DRL process Request", "", "2.16.840.1.113719.1.27.100.45", ""},
    {"e", "Trigger DRL process Response", "", "2.16.840.1.113719.1.27.100.46", ""},
    {"e", "Trigger Janitor Request", "", "2.16.840.1.113719.1.27.100.47", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Trigger Janitor Response", "", "2.16.840.1.113719.1.27.100.48", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Trigger Limber Request", "", "2.16.840.1.113719.1.27.100.49", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Trigger Limber Response", "", "2.16.840.1.113719.1.27.100.50", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Trigger Skulker Request", "", "2.16.840.1.113719.1.27.100.51", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Trigger Skulker Response", "", "2.16.840.1.113719.1.27.100.52", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Trigger Schema Sync Request", "", "2.16.840.1.113719.1.27.100.53", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Trigger Schema Sync Response", "", "2.16.840.1.113719.1.27.100.54", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Trigger Partition Purge Request", "", "2.16.840.1.113719.1.27.100.55", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Trigger Partition Purge Response", "", "2.16.840.1.113719.1.27.100.56", "Internet Draft: draft-khan-ldapext-replica-mgmt-**.txt"},
    {"e", "Start LBURP Request", "", "2.16.840.1.113719.1.142.100.1", "Internet Draft: draft-rharrision-lburp-**.txt"},
    {"e", "Start LBURP Response", "", "2.16.840.1.113719.1.142.100.2", "Internet Draft: draft-rharrision-lburp-**.txt"},
    {"e", "End LBURP Request", "", "2.16.840.1.113719.1.142.100.4", "Internet Draft: draft-rharrision-lburp-**.txt"},
    {"e", "End LBURP Response", "", "2.16.840.1.113719.1.142.100.5", "Internet Draft: draft-rharrision-lburp-**.txt"},
    {"e", "LBURP Operation", "", "2.16.840.1.113719.1.142.100.6", "Internet Draft: draft-rharrision-lburp-**.txt"},
    {"e", "LBURP Operation Done", "", "2.16.840.1.113719.1.142.100.7", "Internet Draft: draft-rharrision-lburp-**.txt"},
    {"c", "Simple Password", "", "2.16.840.1.113719.1.27.101.5", ""},
    {"c", "Forward Reference", "", "2.16.840.1.113719.1.27.101.6", ""},
    {"c", "Persistent Search", "", "2.16.840.1.113730.3.4.3", "Internet Draft: draft-ietf-ldapext-psearch-**.txt"},
    {"c", "Entry Change Notification", "", "2.16.840.1.113730.3.4.7", "Internet Draft: draft-ietf-ldapext-psearch-**.txt"},
    {"c", "VLV Control Request", "", "2.16.840.1.113730.3.4.9", "Internet Draft: draft-ietf-ldapext-ldapv3-vlv-**.txt"},
    {"c", "VLV Control Response", "", "2.16.840.1.113730.3.4.10", "Internet Draft: draft-ietf-ldapext-ldapv3-vlv-**.txt"},
};

} // namespace

// Hands out the whole table, one inner list per row, with the columns in the order given above
// kRows. Rows of the kinds "c" and "e" have an empty syntax name, and a few rows have an empty
// source, so code that displays a row has to cope with empty texts. The kinds are mixed through
// the table, for example a "c" row stands between "s" rows, so picking out one kind means testing
// the first column of every row and not taking a range.
const QList<QStringList> &LDAPOIDs::NamesAndOIDs()
{
    // The initializer runs on the first call only, and the language makes other threads that
    // arrive meanwhile wait until it has finished. Later calls skip the conversion altogether.
    // Building on first use also means that the table does not depend on the order in which static
    // objects of different source files are initialized.
    static const QList<QStringList> table = [] {
        // Filled strictly in kRows order, so that row i here is row i there. getOidInfo gives out
        // these positions, so sorting or filtering at this point would change the meaning of its
        // results.
        QList<QStringList> rows;
        // The first dimension of kRows is rowCount too, so this is exactly the number of appends
        // that follow and the list does not have to grow on the way. The constant has to be
        // changed together with the table: more initializers than rowCount do not compile, while
        // fewer leave the remaining rows filled with null pointers.
        rows.reserve(rowCount);
        // The reference matters here: it keeps the type of a row as an array of five pointers,
        // which the inner loop needs to find its end. Taken by value, the row would decay to a
        // plain pointer and the inner range loop would not compile.
        for (const auto &row : kRows) {
            // A new list for each row, so its texts start again at column 0. All five columns are
            // appended, the empty ones included; leaving one out would move the later columns of
            // that row to the left, and the fixed column indexes would then read the wrong text.
            QStringList texts;
            // An empty literal becomes an empty QString that is not null, so "no value" in this
            // table is to be tested with isEmpty(). A null pointer, which a row without
            // initializers would hold, becomes a null QString, and isEmpty() is true for that as
            // well.
            for (const char *text : row)
                texts.append(QString::fromUtf8(text));
            // Rows with the same OID are kept side by side and not merged. The OID ending in
            // 121.1.27 has two, "INTEGER" with SYN_INTEGER at position 26 and "INTEGER" with
            // SYN_INTERVAL at position 27, and code that walks the whole table sees both.
            rows.append(texts);
        }
        // The finished list becomes the static object and is const from here on. If the building
        // throws, for instance for lack of memory, the static counts as not initialized and the
        // next call tries again, so a half-filled table is never handed out.
        return rows;
    }();
    // The reference stays valid until the static objects are destroyed at program exit, so callers
    // may hold on to it during normal running. Taking a copy is cheap as well, since Qt lists
    // share their data until one of them is changed.
    return table;
}

// Finds the position in NamesAndOIDs() of the row that describes an OID. The result is optional
// because 0 is a real position: the OID ending in 121.1.1 ("ACI Item") is found at 0. Callers must
// test whether there is a value, not whether the number is nonzero. The position is an index into
// the table built by this program and should not be stored in files, since adding a row in the
// middle shifts the ones after it.
std::optional<int> LDAPOIDs::getOidInfo(const QString &oid)
{
    // The first lookup may be what triggers the building of the table. Binding by const reference
    // avoids a copy, and indexing a const list does not detach its shared data.
    const auto &rows = NamesAndOIDs();
    // A linear scan from the top, because the rows are not sorted by OID: the one ending in
    // 121.1.54 stands before the one ending in 121.1.29, so a binary search would miss entries.
    // Going upwards also settles duplicates in favour of the earlier row: the OID ending in
    // 121.1.27 gives 26, the SYN_INTEGER row, and never 27.
    for (int i = 0; i < rows.size(); ++i) {
        // The whole text has to match, so an OID ending in 121.1.2 does not hit the rows ending in
        // 121.1.27 or 121.1.28. Nothing is trimmed or normalized first: a leading space, or a
        // description given in place of the number, finds no row. Ignoring letter case makes no
        // difference for OIDs made of digits and dots.
        if (rows[i][OIDValueIndex].compare(oid, Qt::CaseInsensitive) != 0)
            continue;
        // A matching row counts only if it has a description to show. When the description is
        // empty the scan goes on, so a later row with the same OID could still supply one. Every
        // row listed above has a description, so with this table the first match is also the
        // result.
        if (!rows[i][OIDDescrIndex].isEmpty())
            return i;
    }
    // Reached for an unknown OID and also for a null or empty one, since no listed row has an
    // empty OID. An unknown OID is an ordinary outcome, as servers may announce OIDs that this
    // table does not list, so it is reported by the missing value and not by an exception.
    return std::nullopt;
}

} // namespace ombrel::connection
