#pragma once

#include <curl/curl.h>

namespace tessaro {

// The few libcurl calls the form post makes, reached through the library loaded on first use:
// an idle program then never maps libcurl and the TLS libraries behind it, which would cost
// several MiB of memory for a post made once per start.
struct CurlApi {
    CURL* (*easy_init)();
    void (*easy_cleanup)(CURL*);
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_perform)(CURL*);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    const char* (*easy_strerror)(CURLcode);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);
};

// Loads and initialises libcurl once, from whichever thread asks first; nullptr when the
// library cannot be loaded.
const CurlApi* curlApi();

} // namespace tessaro
