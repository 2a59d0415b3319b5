# Every target of ours builds clean with these; third-party headers come in as system headers.
function(scrapline_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
endfunction()
