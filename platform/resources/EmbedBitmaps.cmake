# gw_embed_bitmaps(<target> <id> <file> [<id> <file> ...])
#
# Links BMP files into <target> as bitmap resources with the given numeric ids, where
# platform::loadBitmapResource (and so the control kit's KitBitmap) finds them:
#   Windows: a generated resource script with "<id> BITMAP <file>" lines, compiled by windres
#            into the target (the DLL or the test program).
#   Linux:   each file becomes a byte array in a generated source of the target, registered
#            under its id when the binary is loaded.
# Files are named relative to the calling folder or absolute; each must be an uncompressed
# 24-bit BMP with bottom-up rows, as ImageMagick's BMP3: writes them, or an 8-bit RGB PNG
# (Windows: an RCDATA resource), as the artwork tool writes the larger sets (checked here, so
# a wrong file fails the configuration instead of drawing nothing). The target must link gw_bitmap_resources (gw_controls does).
function(gw_embed_bitmaps target)
  set(scriptDir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(pairs ${ARGN})
  list(LENGTH pairs count)
  math(EXPR odd "${count} % 2")
  if(count EQUAL 0 OR odd)
    message(FATAL_ERROR "gw_embed_bitmaps(${target}): expects pairs of id and file")
  endif()
  set(outDir ${CMAKE_CURRENT_BINARY_DIR}/${target}_bitmaps)
  file(MAKE_DIRECTORY ${outDir})
  set(ids "")
  set(files "")
  set(rcLines "")
  set(sources "")
  while(pairs)
    list(POP_FRONT pairs id file)
    if(NOT id MATCHES "^[0-9]+$" OR id GREATER 65535)
      message(FATAL_ERROR "gw_embed_bitmaps(${target}): '${id}' is not a resource id")
    endif()
    if(id IN_LIST ids)
      message(FATAL_ERROR "gw_embed_bitmaps(${target}): id ${id} given twice")
    endif()
    get_filename_component(path ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    gw_check_bitmap_file(${path})
    list(APPEND ids ${id})
    list(APPEND files ${path})
    if(WIN32)
      if(path MATCHES "[.]png$")
        string(APPEND rcLines "${id} RCDATA \"${path}\"\n")
      else()
        string(APPEND rcLines "${id} BITMAP \"${path}\"\n")
      endif()
    else()
      set(source ${outDir}/bitmap_${id}.cpp)
      add_custom_command(OUTPUT ${source}
        COMMAND ${CMAKE_COMMAND} -DINPUT=${path} -DOUTPUT=${source} -DID=${id}
                -P ${scriptDir}/EmbedFile.cmake
        DEPENDS ${path} ${scriptDir}/EmbedFile.cmake
        COMMENT "Embedding bitmap ${id}"
        VERBATIM)
      list(APPEND sources ${source})
    endif()
  endwhile()
  if(WIN32)
    set(rc ${outDir}/bitmaps.rc)
    file(CONFIGURE OUTPUT ${rc} CONTENT "${rcLines}")
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${files}")
    target_sources(${target} PRIVATE ${rc})
  else()
    target_sources(${target} PRIVATE ${sources})
  endif()
endfunction()

# Fails the configuration unless the file is a BMP of 24 bits per pixel, uncompressed, rows
# stored bottom-up (a positive height), or a PNG of 8-bit RGB without interlacing.
function(gw_check_bitmap_file path)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "bitmap ${path} does not exist")
  endif()
  if(path MATCHES "[.]png$")
    file(READ ${path} header LIMIT 29 HEX)
    string(SUBSTRING "${header}" 0 16 signature)
    string(SUBSTRING "${header}" 48 10 form)  # depth, colour type, compression, filter, interlace
    if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT form MATCHES "^0802000000$")
      message(FATAL_ERROR "bitmap ${path} is not an 8-bit RGB PNG without interlacing")
    endif()
    return()
  endif()
  file(READ ${path} header LIMIT 34 HEX)
  string(SUBSTRING "${header}" 50 2 heightTopByte)
  if(heightTopByte MATCHES "^[89a-f]")
    message(FATAL_ERROR "bitmap ${path} stores its rows top-down; write it bottom-up")
  endif()
  string(SUBSTRING "${header}" 0 4 magic)
  string(SUBSTRING "${header}" 56 4 bits)
  string(SUBSTRING "${header}" 60 8 compression)
  if(NOT magic STREQUAL "424d" OR NOT bits STREQUAL "1800" OR NOT compression STREQUAL "00000000")
    message(FATAL_ERROR "bitmap ${path} is not an uncompressed 24-bit BMP")
  endif()
endfunction()
