// Which fields count as secrets, and how masking reaches into nested and packed messages.
#include "utils/grpc/PayloadMasking.h"

#include "datastructures/ProtoAny.h"

#include "korvane_core_system_ns_message.pb.h"
#include "korvane_datastructures_apiaccess.pb.h"
#include "korvane_datastructures_usermanagement_ng.pb.h"

#include <gtest/gtest.h>

using namespace korvane::utils::grpc;
using korvane::datastructures::packAny;
using korvane::datastructures::unpackAny;
namespace um = proto::korvane::ds::usermanagement;

namespace {

const google::protobuf::FieldDescriptor& field(const google::protobuf::Descriptor* type, const char* name) {
    return *type->FindFieldByName(name);
}

}  // namespace

TEST(PayloadMasking, SecretFieldsAreKnownByName) {
    EXPECT_TRUE(isSecretField(field(um::User::descriptor(), "password_plantext")));
    EXPECT_TRUE(isSecretField(field(um::User::descriptor(), "password_hash")));
    EXPECT_TRUE(isSecretField(field(um::User::descriptor(), "password_salt")));
    EXPECT_TRUE(isSecretField(field(proto::korvane::system::ns::Credential::descriptor(), "password")));
    EXPECT_TRUE(isSecretField(field(proto::korvane::ds::apiaccess::ValidateApiAccessRequest::descriptor(), "secret")));
    EXPECT_TRUE(isSecretField(field(proto::korvane::ds::apiaccess::ApiAccessInfoResponse::descriptor(), "raw_secret")));
    EXPECT_TRUE(isSecretField(field(proto::korvane::ds::common::GenericStrDataRequest::descriptor(), "data")));
    EXPECT_TRUE(isSecretField(field(um::UserCredentials::descriptor(), "username")));  // typed at a log-in

    EXPECT_FALSE(isSecretField(field(um::User::descriptor(), "has_to_change_password")));  // a flag
    EXPECT_FALSE(isSecretField(field(um::LocalPasswordRulesPolicy::descriptor(), "password_validity")));
    EXPECT_FALSE(isSecretField(field(proto::korvane::system::ns::Credential::descriptor(), "username")));
    EXPECT_FALSE(isSecretField(field(proto::korvane::ds::common::GenericRequest::descriptor(), "user_uuid")));
}

TEST(PayloadMasking, OnlyTypesThatCanCarrySecretsNeedACopy) {
    EXPECT_FALSE(mayHoldSecrets(*proto::korvane::ds::common::UniqueID::descriptor()));
    EXPECT_FALSE(mayHoldSecrets(*um::LocalPasswordRulesPolicy::descriptor()));
    EXPECT_TRUE(mayHoldSecrets(*proto::korvane::system::ns::ListReply::descriptor()));
    EXPECT_TRUE(mayHoldSecrets(*proto::korvane::ds::common::GenericRequest::descriptor()));  // Any
}

TEST(PayloadMasking, MasksNestedRepeatedAndPackedSecrets) {
    proto::korvane::system::ns::ListReply shares;
    for (const char* password : {"first-pw", ""}) {
        auto* credential = shares.add_netowrkstorageinfo()->mutable_config()->mutable_credential();
        credential->set_username("anna");
        credential->set_password(password);
    }
    maskSecrets(shares);
    EXPECT_EQ(shares.netowrkstorageinfo(0).config().credential().password(), "***");
    EXPECT_EQ(shares.netowrkstorageinfo(1).config().credential().password(), "");  // nothing to hide
    EXPECT_EQ(shares.netowrkstorageinfo(0).config().credential().username(), "anna");

    um::UserCredentials credentials;
    credentials.set_username("anna");
    credentials.set_password_plantext("pw");
    um::Policy inner;  // an Any inside an Any
    *inner.mutable_policy() = packAny(credentials);
    proto::korvane::ds::common::GenericRequest request;
    *request.mutable_data() = packAny(inner);
    maskSecrets(request);
    const auto policy = unpackAny<um::Policy>(request.data());
    ASSERT_TRUE(policy);
    const auto masked = unpackAny<um::UserCredentials>(policy->policy());
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->password_plantext(), "***");
    EXPECT_EQ(masked->username(), "***");
}
