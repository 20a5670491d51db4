#pragma once
// The document-entry options (sysConf rows) the user configuration dialog
// lists and saves; the server lets that dialog's save write these alone.

namespace tovrin {

inline constexpr const char* kConfigOptionIds =
    "2001,2002,2004,2005,2006,2009,2010,2011,2012,2013,2014,2015,2016,2017,2018,2021,2025,2026,2027,2028,2029,2032,2034,"
    "2035,2036,2038,2039,2040,2041,2042,2050,2051,2052,2053,2054,2055,2056,2057,2058,2059,2061,2065,2066,2067,2068,2069";

}  // namespace tovrin
