#!/usr/bin/perl
# gtest-cases.pl FILE...: prints "FILE<tab>CASE" for every GoogleTest case the files declare, as the
# program lists it: Suite.Case, and for a parameterised case Prefix/Suite.Case/Name for each name
# its instantiation can give. Names a generator makes are taken to be among the word-like string
# literals of the instantiation (else of its file); unnamed parameters are numbered, as many as
# ::testing::Values lists (64 where the count cannot be read). A name too many is harmless here:
# it only makes a selection that matches it name the program.
use strict;
use warnings;

my $balanced = qr/(\((?:[^()]++|(?-1))*+\))/;

sub top_level_args {  # the arguments of "(a, b(c, d), e)" split at its own commas
    my ($inner) = @_;
    my ($depth, $current, @args) = (0, '');
    for my $c (split //, $inner) {
        $depth++ if $c =~ /[([{]/;
        $depth-- if $c =~ /[)\]}]/;
        if ($c eq ',' && $depth == 0) { push @args, $current; $current = ''; next }
        $current .= $c;
    }
    push @args, $current if $current =~ /\S/;
    s/^\s+|\s+$//g for @args;
    return @args;
}

sub word_literals {  # the literals a text refers to (as placeholders) that could be a case's name
    my ($text, $literals) = @_;
    my %seen;
    return grep { /^\w+$/ && !$seen{$_}++ } map { $literals->[$_] } $text =~ /\x01(\d+)\x02/g;
}

sub parameter_names {  # the names an instantiation's cases can carry
    my ($args, $file_text, $literals) = @_;
    if (@$args >= 4) {
        my @names = word_literals(join(',', @$args[2 .. $#$args]), $literals);
        @names = word_literals($file_text, $literals) unless @names;
        return @names ? @names : (0 .. 63);
    }
    my $values = $args->[2] // '';
    return (0, 1) if $values =~ /^(?:::)?(?:testing::)?Bool\s*\(\s*\)$/;
    if ($values =~ /^(?:::)?(?:testing::)?Values\s*($balanced)$/s) {
        my $count = () = top_level_args(substr($1, 1, -1));
        return (0 .. $count - 1);
    }
    return (0 .. 63);
}

my (%instances, @files);  # suite => [[prefix, names...]...]; per file: [file, text, literals]
for my $file (@ARGV) {
    open(my $in, '<', $file) or next;
    local $/;
    my $text = <$in>;
    close $in;
    my @literals;
    # String literals become placeholders (their text kept), character literals and comments go.
    $text =~ s{(R"([^(\s]{0,16})\((.*?)\)\2")|("(?:[^"\\\n]|\\.)*")|('(?:[^'\\\n]|\\.)+')|(//[^\n]*)|(/\*.*?\*/)}{
        defined $1 ? do { push @literals, $3; "\x01$#literals\x02" }
      : defined $4 ? do { push @literals, substr($4, 1, -1); "\x01$#literals\x02" }
      : defined $5 ? '0' : ' ' }gse;
    my @cases;
    while ($text =~ /\b(TEST|TEST_F|TEST_P|INSTANTIATE_TEST_SUITE_P|INSTANTIATE_TEST_CASE_P)\s*$balanced/g) {
        my ($macro, @args) = ($1, top_level_args(substr($2, 1, -1)));
        next if @args < 2 || $args[0] !~ /^\w*$/ || $args[1] !~ /^\w+$/;
        if ($macro =~ /^INSTANTIATE_/) {
            push @{$instances{$args[1]}{$file}}, [$args[0], parameter_names(\@args, $text, \@literals)];
        } else {
            push @cases, [$macro, @args[0, 1]];
        }
    }
    push @files, [$file, \@cases];
}
for my $entry (@files) {
    my ($file, $cases) = @$entry;
    for my $case (@$cases) {
        my ($macro, $suite, $name) = @$case;
        if ($macro ne 'TEST_P') { print "$file\t$suite.$name\n"; next }
        my $by_file = $instances{$suite} // {};
        my @sets = $by_file->{$file} ? @{$by_file->{$file}} : map { @$_ } values %$by_file;
        @sets = (['', 0]) unless @sets;
        for my $set (@sets) {
            my ($prefix, @names) = @$set;
            print "$file\t", ($prefix eq '' ? '' : "$prefix/"), "$suite.$name/$_\n" for @names;
        }
    }
}
