# Libraries every deliverable may link, found once for the whole tree.
find_package(Threads REQUIRED)
find_package(Qt5 5.15 REQUIRED COMPONENTS Core Network Sql SerialPort Gui Qml Quick Test QuickTest)
find_package(Poco REQUIRED COMPONENTS Foundation Util Net JSON Crypto XML)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(GRPCPP REQUIRED IMPORTED_TARGET grpc++)
# Debian ships the reflection library without a pkg-config file.
find_library(GRPCPP_REFLECTION_LIBRARY grpc++_reflection REQUIRED)
add_library(korvane_grpc_reflection INTERFACE)
target_link_libraries(korvane_grpc_reflection INTERFACE ${GRPCPP_REFLECTION_LIBRARY} PkgConfig::GRPCPP)
pkg_check_modules(PROTOBUF REQUIRED IMPORTED_TARGET protobuf)
# libpq-dev comes with qtbase5-dev.
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)
find_program(PROTOC_EXECUTABLE protoc REQUIRED)
find_program(GRPC_CPP_PLUGIN grpc_cpp_plugin REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)

set(CMAKE_AUTOMOC OFF)
