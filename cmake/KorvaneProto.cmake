# korvane_proto_library(<target>
#     PROTOS <file.proto>...          schema files of one folder
#     [IMPORT_DIRS <dir>...]          further folders on the compiler's import path
#     [DEPENDS <proto target>...]     proto libraries whose files these import
#     [GRPC])                         also generate gRPC service code
#
# Imports name files by their bare names, so every folder of a schema family is on the
# import path together. Code is generated into this folder's binary directory and built
# into one static library that links protobuf (and gRPC when asked).
#
# Reduced copies of a schema (the command line's common file with CmdExeStatus only, the
# end-test tool's older measurement file) share file names with the full ones. They live
# in folders of their own, are generated into their own binary directory with an import
# path that does not contain the full folders, and form libraries that only their own
# deliverable links; no target links both, so the two copies never meet in one binary.
function(korvane_proto_library target)
  cmake_parse_arguments(ARG "GRPC" "" "PROTOS;IMPORT_DIRS;DEPENDS" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/gen)
  file(MAKE_DIRECTORY ${out})
  set(import_flags -I${CMAKE_CURRENT_SOURCE_DIR})
  foreach(dir IN LISTS ARG_IMPORT_DIRS)
    list(APPEND import_flags -I${dir})
  endforeach()
  set(sources)
  foreach(proto IN LISTS ARG_PROTOS)
    get_filename_component(abs ${proto} ABSOLUTE)
    get_filename_component(stem ${proto} NAME_WE)
    set(generated ${out}/${stem}.pb.cc ${out}/${stem}.pb.h)
    set(plugin_args)
    if(ARG_GRPC)
      list(APPEND generated ${out}/${stem}.grpc.pb.cc ${out}/${stem}.grpc.pb.h)
      set(plugin_args --grpc_out=${out} --plugin=protoc-gen-grpc=${GRPC_CPP_PLUGIN})
    endif()
    add_custom_command(
      OUTPUT ${generated}
      COMMAND ${PROTOC_EXECUTABLE} ${import_flags} --cpp_out=${out} ${plugin_args} ${abs}
      DEPENDS ${abs} ${PROTOC_EXECUTABLE}
      COMMENT "protoc ${proto}"
      VERBATIM)
    list(APPEND sources ${generated})
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${out})
  target_link_libraries(${target} PUBLIC PkgConfig::PROTOBUF ${ARG_DEPENDS})
  if(ARG_GRPC)
    target_link_libraries(${target} PUBLIC PkgConfig::GRPCPP)
  endif()
  # Generated code is the compiler's own; keep its warnings out of ours.
  target_compile_options(${target} PRIVATE -w)
endfunction()
