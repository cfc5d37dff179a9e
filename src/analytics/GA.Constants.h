#pragma once
// Fixed values of the measurement protocol.

// Scheme and host of the collection endpoint; a client's URL operation points it elsewhere.
inline constexpr const char* HOST = "https://www.google-analytics.com";
inline constexpr const char* ENDPOINT = "/g/collect";
inline constexpr const char* PROTOCOL_VERSION = "2";
inline constexpr const char* LANGUAGE = "pt-br";
